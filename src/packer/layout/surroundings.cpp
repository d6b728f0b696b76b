#include "packer/layout/dice.h"
#include "packer/layout/ground.h"
#include "packer/layout/scene_parts.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

void addCamera(LevelScene& scene, const Layout& layout)
{
    const NodeId mount = scene.addTransform(Package::kRoot, "tr:camera", cameraFrame(layout.view));
    scene.package().add(mount, layout.isIntro() ? "camera:cam_A" : "ob:cam", Camera{kVerticalFieldOfView});
    if (layout.isIntro())
        return;

    // The room reaches a little above the opening view. A flight from up there may end this far out from a
    // goal at the board's edge: it stops where it looks down at the goal at 54 degrees.
    constexpr float kCeilingAboveView = 12;
    constexpr float kFlightStandOffPerHeight = 0.7265425f;
    constexpr float kRoomBeyondView = 40;
    const Vec3 from = layout.view.from;
    const float ceiling = from.y + kCeilingAboveView;
    const float reach = (ceiling - kWaterLevel) * kFlightStandOffPerHeight;
    const float x = std::max(layout.board.x / 2 + reach, std::abs(from.x) + kRoomBeyondView);
    const float z = std::max(layout.board.y / 2 + reach, std::abs(from.z) + kRoomBeyondView);
    MeshBuilder room;
    room.box({-x, kWaterLevel - 1, -z}, {x, ceiling, z}, kWhite);
    room.turnInsideOut();
    scene.addMesh(scene.addTransform(Package::kRoot, "tr:camera_limit"), "ms:camera_limit", room,
                  {.drawn = false, .picked = false, .shadow = false});
}

void addSun(LevelScene& scene)
{
    constexpr float kDistance = 500;
    const NodeId sun =
        scene.addTransform(Package::kRoot, "tr:sun", frameAlong(kSunDirection, kSunDirection * -kDistance));
    scene.package().add(sun, "light:sun", Light{rgb(0xa8a294)});
}

void addSky(LevelScene& scene)
{
    constexpr int kMeridians = 16;
    constexpr int kParallels = 10;
    constexpr float kRadius = 500;
    const auto corner = [](int meridian, int parallel) {
        const Vec2 uv{static_cast<float>(meridian) / kMeridians, static_cast<float>(parallel) / kParallels};
        const float ring = parallel % kParallels == 0 ? 0 : std::sin(uv.y * kPi);
        const Vec3 direction{ring * std::sin(uv.x * 2 * kPi), std::cos(uv.y * kPi),
                             ring * std::cos(uv.x * 2 * kPi)};
        return Vertex{direction * kRadius, kWhite, uv};
    };
    MeshBuilder dome;
    dome.setMaterial({.sky = "skybox01_cubic", .lit = false});
    for (int m = 0; m < kMeridians; ++m)
        for (int p = 0; p < kParallels; ++p) {
            dome.triangle({corner(m, p), corner(m + 1, p), corner(m + 1, p + 1)});
            dome.triangle({corner(m, p), corner(m + 1, p + 1), corner(m, p + 1)});
        }
    scene.addMesh(Package::kRoot, "ms:skybox", dome, kFlat);
}

/// Where the board's ground meets its edge, once round from the south-west corner, with the heights there.
std::vector<Vec3> boardOutline(const Level& level)
{
    const Vec2 half{level.layout.board.x / 2, level.layout.board.y / 2};
    const auto alongEdge = [half](Vec3 point) {
        const float x = point.x + half.x;
        const float z = point.z + half.y;
        if (point.z <= -half.y + 0.01f)
            return x;
        if (point.x >= half.x - 0.01f)
            return 2 * half.x + z;
        if (point.z >= half.y - 0.01f)
            return 4 * half.x + 2 * half.y - x;
        return 4 * (half.x + half.y) - z;
    };
    std::vector<std::pair<float, Vec3>> found;
    for (const Facet& facet : level.ground.facets())
        for (const Vec3& corner : facet)
            if (!level.layout.isOnBoard(corner, 0.01f))
                found.emplace_back(alongEdge(corner), corner);
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.first < b.first; });

    constexpr float kSamePlace = 0.05f;
    std::vector<Vec3> outline;
    for (const auto& [place, corner] : found)
        if (outline.empty() || planDistance(outline.back(), corner) > kSamePlace)
            outline.push_back(corner);
    return outline;
}

/// Gentle rolls that grow into low hills further out. Their height is 0 at the board's edge.
float rollingHeight(Vec3 point, float fromBoard)
{
    constexpr float kNearby = 60;
    constexpr float kHighest = 14;
    const float rise = kHighest * std::min(fromBoard / kNearby, 1.0f) * std::min(fromBoard / 600, 1.0f);
    const float wave = std::sin(point.x * 0.011f + 1.3f) * std::sin(point.z * 0.013f) +
                       0.5f * std::sin(point.x * 0.031f - point.z * 0.023f);
    return rise * (0.6f + 0.4f * wave);
}

/// Every few metres of the outline, so that the country's facets are not thin slivers; the first is the
/// outline's first.
std::vector<std::size_t> sparseCorners(const std::vector<Vec3>& outline)
{
    constexpr float kSpacing = 14;
    std::vector<std::size_t> chosen{0};
    for (std::size_t i = 1; i < outline.size(); ++i)
        if (planDistance(outline[i], outline[chosen.back()]) >= kSpacing &&
            planDistance(outline[i], outline[0]) >= kSpacing / 2)
            chosen.push_back(i);
    return chosen;
}

/// More country round the board, on every side, far into the fog. It continues the board's ground from the
/// edge, so neither the edge nor the sky shows below the horizon.
void addCountry(LevelScene& scene, const Level& level)
{
    // How far each ring lies from the board's edge; the last one is beyond any fog.
    constexpr std::array kRings{0.f,   8.f,   20.f,   40.f,   70.f,   110.f,  170.f,   260.f,  400.f,
                                600.f, 900.f, 1400.f, 2200.f, 4000.f, 8000.f, 20000.f, 60000.f};
    constexpr float kEdgeFalloff = 25;
    const std::vector<Vec3> outline = boardOutline(level);
    if (outline.size() < 3)
        return;
    const std::vector<std::size_t> sparse = sparseCorners(outline);
    const Vec2 half{level.layout.board.x / 2, level.layout.board.y / 2};
    const Landscape& landscape = level.layout.landscape;
    const auto outwards = [&](Vec3 edge, std::size_t ring) {
        const float out = kRings[ring];
        const Vec3 place{edge.x * (half.x + out) / half.x, 0, edge.z * (half.y + out) / half.y};
        return atHeight(place, edge.y * std::exp(-out / kEdgeFalloff) + rollingHeight(place, out));
    };
    const auto sparsePoint = [&](std::size_t ring, std::size_t i) {
        return outwards(outline[sparse[i % sparse.size()]], ring);
    };

    MeshBuilder country;
    Dice dice;
    const auto lay = [&](std::span<const Vec3> corners) {
        const Vec3 a = corners[0];
        const float patch = 0.5f + 0.5f * std::sin(a.x * 0.02f) * std::cos(a.z * 0.017f);
        const Colour32 colour = shade(Colour32::lerp(landscape.grass, landscape.leaves, 0.6f * patch),
                                      dice.between(0.96f, 1.03f));
        // Upwards, however the outline runs.
        const bool up = cross(corners[1] - a, corners[2] - a).y >= 0;
        if (corners.size() == 3)
            country.triangle(a, up ? corners[1] : corners[2], up ? corners[2] : corners[1], colour);
        else if (up)
            country.quad(a, corners[1], corners[2], corners[3], colour);
        else
            country.quad(a, corners[3], corners[2], corners[1], colour);
    };
    // The first ring follows every corner of the board's edge, and gathers them into the sparse ones.
    for (std::size_t s = 0; s < sparse.size(); ++s) {
        const std::size_t end = s + 1 < sparse.size() ? sparse[s + 1] : outline.size();
        const Vec3 far = sparsePoint(1, s);
        for (std::size_t i = sparse[s]; i < end; ++i)
            lay(std::array{outline[i], outline[(i + 1) % outline.size()], far});
        lay(std::array{outline[end % outline.size()], sparsePoint(1, s + 1), far});
    }
    for (std::size_t ring = 1; ring + 1 < kRings.size(); ++ring)
        for (std::size_t i = 0; i < sparse.size(); ++i)
            lay(std::array{sparsePoint(ring, i), sparsePoint(ring, i + 1), sparsePoint(ring + 1, i + 1),
                           sparsePoint(ring + 1, i)});
    scene.addMesh(Package::kRoot, "ms:country", country,
                  {.picked = false, .collides = false, .shadow = false});
}

} // namespace

void addSurroundings(LevelScene& scene, const Level& level)
{
    addCamera(scene, level.layout);
    addSun(scene);
    addSky(scene);
    addCountry(scene, level);
}

} // namespace ferrovane::packer
