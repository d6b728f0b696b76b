/*
 * Draws the overview map as one SVG string. The helpers at the top turn poses and points into SVG
 * shapes, and the draw functions join those into layers: landscape, things beside the track, then
 * the track itself. Later shapes cover earlier ones, so the order of the layers and of the loops
 * within them decides what stays visible. Coordinates and stroke widths inside the layers are in
 * metres, and drawOverviewMap wraps them in a group that scales them to pixels.
 */
#include "packer/layout/overview_map.h"

#include "packer/layout/ground.h"

#include <fmt/core.h>

#include <algorithm>

namespace ferrovane::packer {

namespace {

// The size at which the game shows it.
constexpr int kMapWidth = 1536;
constexpr int kMapHeight = 994;

constexpr Colour32 kPaper = rgb(0xf1ecdc);
constexpr Colour32 kInk = rgb(0x33363f);

std::string hex(Colour32 colour)
{
    return fmt::format("#{:02x}{:02x}{:02x}", colour.red, colour.green, colour.blue);
}

// A plan view: x and z are written and the height is dropped. Two decimals keep centimetres.
std::string pointList(std::span<const Vec3> points)
{
    std::string list;
    for (const Vec3 point : points)
        list += fmt::format("{:.2f},{:.2f} ", point.x, point.z);
    return list;
}

std::string line(std::span<const Vec3> points, float width, Colour32 colour, std::string_view more = {})
{
    return fmt::format(R"(<polyline points="{}" fill="none" stroke="{}" stroke-width="{}" {}/>)",
                       pointList(points), hex(colour), width, more);
}

// The thin outline in the fill's own colour covers the hairline gaps that would show between
// adjoining facets.
std::string area(std::span<const Vec3> corners, Colour32 colour)
{
    return fmt::format(R"(<polygon points="{0}" fill="{1}" stroke="{1}" stroke-width="0.2"/>)",
                       pointList(corners), hex(colour));
}

std::string rectangle(Pose middle, Vec2 size, Colour32 colour)
{
    return line(std::array{middle.moved(-size.x / 2).position, middle.moved(size.x / 2).position}, size.y,
                colour);
}

std::string drawLandscape(const Level& level)
{
    const Landscape& landscape = level.layout.landscape;
    std::string svg;
    // Ground with a mean height of 1.5 m or less stays bare paper. Above that, the green fades
    // with height: at 9 m the share of paper is 0.2 + 9 / 30 = 0.5, and from 24 m on it is 1.
    for (const Facet& facet : level.ground.facets())
        if (const float height = (facet[0].y + facet[1].y + facet[2].y) / 3; height > 1.5f)
            svg += area(facet, Colour32::lerp(rgb(0xa9bd92), kPaper, clampFloat(0.2f + height / 30, 0, 1)));
    for (const Field& field : landscape.fields)
        svg += rectangle(field.pose, field.size, Colour32::lerp(field.colour, kPaper, 0.25f));
    for (const River& river : landscape.rivers)
        svg += line(river.path.points(), river.width + 2, rgb(0xb5d7e6), R"(stroke-linecap="round")");
    for (const Road& road : landscape.roads)
        svg += line(road.path.points(), 3, rgb(0xd8d0ba));
    for (const Building& building : landscape.buildings)
        svg += rectangle(building.pose, building.footprint(), rgb(0xd2b8a4));
    return svg;
}

std::string drawBesideTrack(const Level& level)
{
    const Layout& layout = level.layout;
    std::string svg;
    for (const Platform& platform : layout.platforms) {
        const Path& path = layout.segments[platform.segment].path;
        std::vector<Vec3> edge;
        // The edge keeps 4 m away from both ends of the segment. A side of 1 puts it 3.4 m to the
        // left of the track, -1 to the right.
        for (const Pose pose : path.poses(2, 4, path.length() - 4))
            edge.push_back(pose.moved(0, platform.side * 3.4f).position);
        const auto* station = level.definition.stationAt(platform.segment);
        svg += line(edge, 3, station ? station->colour : kInk);
    }
    for (const Segment& segment : layout.segments) {
        // These bands are wider than the 1.7 m line that drawTrack lays over them later, so they
        // show on both sides of it.
        if (layout.isSwitched(segment))
            svg += line(segment.path.points(), 5.5f, rgb(0xf2d674));
        // The paper-coloured line covers the middle of the red one and leaves a red stripe of (4.5
        // - 3.2) / 2 = 0.65 m along each side.
        if (segment.kind == Segment::Kind::Bridge)
            svg +=
                line(segment.path.points(), 4.5f, rgb(0xb5503c)) + line(segment.path.points(), 3.2f, kPaper);
    }
    for (const Signal& signal : layout.signals) {
        // A triangle whose tip lies 2 m ahead of the foot in the joint's direction, with its base
        // 1.5 m behind it.
        const Pose foot = signal.joint.moved(0, signal.side * 3.8f);
        svg += area(std::array{foot.moved(-1.5f, 1.7f).position, foot.moved(2).position,
                               foot.moved(-1.5f, -1.7f).position},
                    kInk);
    }
    return svg;
}

std::string drawTrack(const Layout& layout)
{
    constexpr float kWidth = 1.7f;
    constexpr std::string_view kDashed = R"(stroke-dasharray="2 1.6")";
    std::string svg;
    for (const Segment& segment : layout.segments) {
        const Colour32 colour = segment.wired ? kWiresColour : kInk;
        svg += line(segment.path.points(), kWidth, colour,
                    segment.isOpen() ? R"(stroke-linecap="round")" : kDashed);
        // A mouth is a bar of 1.4 m along the track and 8 m across it. At a portal, a dashed stub
        // runs on for 14 m from there.
        for (const Pose mouth : segment.mouths()) {
            svg += rectangle(mouth, {1.4f, 8}, kInk);
            if (segment.kind == Segment::Kind::Portal)
                svg += line(std::array{mouth.position, mouth.moved(14).position}, kWidth, colour, kDashed);
        }
        if (segment.buffer)
            svg += rectangle(segment.path.end(), {1.4f, 5}, kInk);
    }
    return svg;
}

} // namespace

Vec2 mapExtent(const Layout& layout)
{
    // The larger ratio wins, so the whole board fits and the other direction gets a margin. A
    // board of 300 by 300 m is bound by its height, at about 0.302 m per pixel, and the map shows
    // about 464 by 300 m.
    const float metresPerPixel = std::max(layout.board.x / kMapWidth, layout.board.y / kMapHeight);
    return {metresPerPixel * kMapWidth, metresPerPixel * kMapHeight};
}

std::string drawOverviewMap(const Level& level)
{
    const float scale = kMapWidth / mapExtent(level.layout).x;
    // The raw string needs its own delimiter because the transform contains a bracket followed by
    // a quote, which would end a plain one. The translation puts the origin in the middle of the
    // picture. SVG counts y downwards, so the negative second scale turns north to the top.
    return fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}">
<rect width="{0}" height="{1}" fill="{2}"/>
<g transform="translate({3} {4}) scale({5} -{5})">{6}{7}{8}</g>
<rect width="{0}" height="{1}" fill="none" stroke="#5d4431" stroke-width="14"/>
</svg>)svg",
                       kMapWidth, kMapHeight, hex(kPaper), kMapWidth / 2, kMapHeight / 2, scale,
                       drawLandscape(level), drawBesideTrack(level), drawTrack(level.layout));
}

} // namespace ferrovane::packer
