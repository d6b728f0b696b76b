/*
 * Builds the mesh of one vehicle part from its TOML table. buildPart finds the paint, has
 * buildShape make the shape once and then places its copies and mirrored twins. Each shape's
 * reader refuses unknown keys before it reads, and its list must also allow the keys that
 * buildPart itself uses.
 */
#include "packer/vehicles/shapes.h"

#include <fmt/core.h>

namespace ferrovane::packer {
namespace {

constexpr int kDefaultSides = 8;
constexpr int kMostSides = 64;
constexpr int kMostCopies = 100;

std::vector<Vec2> readOutline(const TomlValue& list, std::size_t fewest)
{
    std::vector<Vec2> corners;
    for (const TomlValue& corner : list.items())
        corners.push_back(corner.vec2());
    if (corners.size() < fewest)
        list.fail(fmt::format("'{}' needs at least {} corners", list.key(), fewest));
    return corners;
}

// `x` and `y` are ranges from low to high, while the width is centred on z = 0: a width of 3
// reaches from -1.5 to 1.5.
void addBox(MeshBuilder& mesh, const TomlValue& part, Colour32 colour)
{
    part.allowKeys({"x", "y", "width", "colour", "pair", "copies", "every"});
    const Vec2 x = part["x"].vec2();
    const Vec2 y = part["y"].vec2();
    const float half = part["width"].number(0) / 2;
    mesh.box({x.x, y.x, -half}, {x.y, y.y, half}, colour);
}

void addSide(MeshBuilder& mesh, const TomlValue& part, Colour32 colour)
{
    part.allowKeys({"side", "width", "colour", "pair", "copies", "every"});
    const float width = part["width"].number(0);
    std::vector<Vec3> outline;
    for (const Vec2 corner : readOutline(part["side"], 3))
        outline.push_back({corner.x, corner.y, -width / 2});
    mesh.extrude(outline, {0, 0, width}, colour);
}

// The corners describe one half of the cross-section, as distance from the middle and height; the
// other half is mirrored.
void addSection(MeshBuilder& mesh, const TomlValue& part, Colour32 colour)
{
    part.allowKeys({"section", "x", "colour", "pair", "copies", "every"});
    const Vec2 x = part["x"].vec2();
    std::vector<Vec3> outline;
    for (const Vec2 corner : readOutline(part["section"], 2)) {
        outline.push_back({x.x, corner.y, corner.x});
        // Mirrored corners go to the front, so the outline runs round in order: distances 0, 1, 2
        // become -2, -1, 0, 1, 2. A corner on the middle line is its own mirror image and is added
        // once.
        if (corner.x != 0)
            outline.insert(outline.begin(), {x.x, corner.y, -corner.x});
    }
    mesh.extrude(outline, {x.y - x.x, 0, 0}, colour);
}

void addTube(MeshBuilder& mesh, const TomlValue& part, Colour32 colour)
{
    part.allowKeys({"tube", "radius", "sides", "colour", "pair", "copies", "every"});
    const auto ends = part["tube"].items(2);
    const TomlValue radius = part["radius"];
    // A single radius serves both ends; two make the tube taper.
    const auto radii = radius.isArray() ? radius.items(2) : std::vector{radius, radius};
    const auto sides = part.find("sides");
    mesh.frustum(ends[0].vec3(), ends[1].vec3(), radii[0].number(0), radii[1].number(0),
                 sides ? sides->integer(3, kMostSides) : kDefaultSides, colour);
}

// The first key found picks the shape, and a second one is then refused as unknown. A table with
// none of them is read as a box.
MeshBuilder buildShape(const TomlValue& part, Colour32 colour)
{
    MeshBuilder shape;
    if (part.find("side"))
        addSide(shape, part, colour);
    else if (part.find("section"))
        addSection(shape, part, colour);
    else if (part.find("tube"))
        addTube(shape, part, colour);
    else
        addBox(shape, part, colour);
    if (shape.isEmpty())
        part.fail("the part has no size");
    return shape;
}

} // namespace

Colour32 paintOf(const TomlValue& table, const TomlValue& palette)
{
    const TomlValue name = table["colour"];
    const auto colour = palette.find(name.text());
    if (!colour)
        name.fail(fmt::format("[colours] has no '{}'", name.text()));
    return colour->colour();
}

MeshBuilder buildPart(const TomlValue& part, const TomlValue& palette)
{
    const MeshBuilder shape = buildShape(part, paintOf(part, palette));
    const auto copies = part.find("copies");
    const int count = copies ? copies->integer(1, kMostCopies) : 1;
    // `every` is required as soon as `copies` is given, even for one copy.
    const float spacing = copies ? part["every"].number() : 0;

    MeshBuilder mesh;
    for (int i = 0; i < count; ++i) {
        // Copies run towards -X: three of them with `every` = 20 stand at 0, -20 and -40.
        const Matrix4 place =
            makeTranslation({-spacing * static_cast<float>(i), 0, part.numberOr("pair", 0)});
        mesh.append(shape, place);
        // The presence of `pair` counts, so `pair = 0` still adds the twin. The order of the
        // product decides whether the sideways shift is mirrored too.
        if (part.find("pair"))
            mesh.append(shape, place * kOtherSide);
    }
    return mesh;
}

} // namespace ferrovane::packer
