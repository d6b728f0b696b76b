/*
 * Builds meshes as lists of triangles, one list for each material. The shapes all come down to
 * addPlaced, which moves a triangle into place, drops it if it has no area and files it under its
 * material. Solids go through loft, which joins two outlines by walls, closes both ends and works
 * out which way is outwards. A triangle faces along cross(b - a, c - a), and every shape relies on
 * that.
 */
#include "packer/model/mesh_builder.h"

#include <algorithm>

namespace ferrovane::packer {

namespace {

// Adds up a fan of triangles from the first corner. Where the outline bends back, parts of the fan
// cancel, so the direction is right for hollow outlines too. The length is twice the area: 2 for a
// unit square.
Vec3 outlineNormal(std::span<const Vec3> corners)
{
    Vec3 sum;
    for (std::size_t i = 2; i < corners.size(); ++i)
        sum += cross(corners[i - 1] - corners[0], corners[i] - corners[0]);
    return sum;
}

Vec3 centreOf(std::span<const Vec3> corners)
{
    Vec3 sum;
    for (const Vec3 corner : corners)
        sum += corner;
    return sum / static_cast<float>(corners.size());
}

// An ear is a corner that bends inwards and whose triangle holds no other corner.
bool isEar(std::span<const Vec3> outline, Vec3 a, Vec3 b, Vec3 c, Vec3 normal)
{
    // Points on the line count as inside, so a corner on a straight stretch can be cut as well;
    // its triangle has no area and is dropped later.
    const auto isInside = [normal](Vec3 from, Vec3 to, Vec3 p) {
        return dot(cross(to - from, p - from), normal) >= 0;
    };
    return isInside(a, b, c) && std::ranges::none_of(outline, [&](Vec3 p) {
               return p != a && p != b && p != c && isInside(a, b, p) && isInside(b, c, p) &&
                      isInside(c, a, p);
           });
}

// The first side lies flat on top.
std::vector<Vec3> ring(const Matrix4& frame, float radius, int sides)
{
    std::vector<Vec3> corners;
    for (int i = 0; i < sides; ++i) {
        // For 4 sides the angles are -45, 45, 135 and 225 degrees from the top, so the first two
        // corners are equally high. The radius reaches to the corners, not to the middles of the
        // sides.
        const float angle = (2 * static_cast<float>(i) - 1) * kPi / static_cast<float>(sides);
        corners.push_back(transformPoint(frame, {radius * std::sin(angle), radius * std::cos(angle), 0}));
    }
    return corners;
}

} // namespace

Matrix4 frameAlong(Vec3 forward, Vec3 origin)
{
    const Vec3 z = normalizeVec3(forward);
    const Vec3 level = cross(kUp, z);
    // Straight up or down the cross product vanishes and has no direction to normalize, so a fixed
    // x axis stands in.
    const Vec3 x = lengthSquared(level) > 1e-10f ? normalizeVec3(level) : Vec3{1, 0, 0};
    return makeBasisMatrix(x, cross(z, x), z, origin);
}

// Its length is twice the area, so it is zero for a triangle that has collapsed to a line or a
// point.
Vec3 areaNormal(const Triangle& triangle)
{
    const auto& [a, b, c] = triangle;
    return cross(b.position - a.position, c.position - a.position);
}

void MeshBuilder::addPlaced(const Material& material, const Matrix4& placement, Triangle corners)
{
    for (Vertex& corner : corners)
        corner.position = transformPoint(placement, corner.position);
    // Tested after placing, so triangles flattened by the placement go too. It comes before the
    // search below, so a dropped triangle never leaves an empty surface behind.
    if (areaNormal(corners) == Vec3{})
        return;
    // A mirroring placement would turn the triangle's face inwards; swapping two corners turns it
    // back.
    if (mirrors(placement))
        std::swap(corners[1], corners[2]);

    auto surface = std::ranges::find(surfaces_, material, &Surface::material);
    if (surface == surfaces_.end())
        surface = surfaces_.insert(surface, {material, {}});
    surface->triangles.push_back(corners);
}

void MeshBuilder::triangle(Triangle corners)
{
    addPlaced(material_, transform_, corners);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Colour32 colour)
{
    triangle({Vertex{a, colour}, Vertex{b, colour}, Vertex{c, colour}});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour32 colour)
{
    // Both halves share the diagonal from a to c, along which a quad that is not flat folds.
    triangle(a, b, c, colour);
    triangle(a, c, d, colour);
}

void MeshBuilder::texturedQuad(const std::array<Vec3, 4>& corners, Colour32 colour, Vec2 uvTopLeft,
                               Vec2 uvBottomRight)
{
    const Vertex a{corners[0], colour, uvTopLeft};
    const Vertex b{corners[1], colour, {uvBottomRight.x, uvTopLeft.y}};
    const Vertex c{corners[2], colour, uvBottomRight};
    const Vertex d{corners[3], colour, {uvTopLeft.x, uvBottomRight.y}};
    triangle({a, b, c});
    triangle({a, c, d});
}

void MeshBuilder::polygon(std::span<const Vec3> corners, Colour32 colour)
{
    // Taken once from the whole outline, since what is left of it later may be too small or thin
    // to tell the direction.
    const Vec3 normal = outlineNormal(corners);
    std::vector<Vec3> rest(corners.begin(), corners.end());
    while (rest.size() >= 3) {
        const auto at = [&rest](std::size_t i) { return rest[i % rest.size()]; };
        // An outline that crosses itself may have no ear. Its last corner goes then.
        std::size_t i = 1;
        while (i < rest.size() && !isEar(rest, at(i - 1), at(i), at(i + 1), normal))
            ++i;
        // One corner goes in each round, ear or not, so the loop ends: five corners give three
        // triangles. i may equal the size, which at and the erase both wrap to corner 0.
        triangle(at(i - 1), at(i), at(i + 1), colour);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i % rest.size()));
    }
}

// Corner i of one outline is joined to corner i of the other, so both need the same number of
// corners in the same order.
void MeshBuilder::loft(std::vector<Vec3> from, std::vector<Vec3> to, Colour32 colour)
{
    if (from.size() < 3)
        return;
    // Both outlines should face from the first towards the second; if not, swapping them makes
    // walls and ends look outwards. The normals are added because one end may be a point, whose
    // own normal is zero.
    if (dot(outlineNormal(from) + outlineNormal(to), centreOf(to) - centreOf(from)) < 0)
        std::swap(from, to);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const std::size_t next = (i + 1) % from.size();
        quad(from[i], from[next], to[next], to[i], colour);
    }
    // The near end must face away from the far one. The walls above need the old order, so this
    // comes after them.
    std::ranges::reverse(from);
    polygon(from, colour);
    polygon(to, colour);
}

void MeshBuilder::box(Vec3 corner, Vec3 oppositeCorner, Colour32 colour)
{
    // Both faces run round in the same order, and loft corrects the direction, so any two opposite
    // corners will do.
    const auto face = [a = corner, b = oppositeCorner](float y) {
        return std::vector<Vec3>{{a.x, y, a.z}, {b.x, y, a.z}, {b.x, y, b.z}, {a.x, y, b.z}};
    };
    loft(face(corner.y), face(oppositeCorner.y), colour);
}

void MeshBuilder::beam(Vec3 from, Vec3 to, float width, float height, Colour32 colour)
{
    // from and to are the middles of the end faces. The width lies level and the height is at
    // right angles to it.
    const Matrix4 frame = frameAlong(to - from);
    const Vec3 x = frame.xAxis() * (width / 2);
    const Vec3 y = frame.yAxis() * (height / 2);
    extrude(std::array{from - x - y, from + x - y, from + x + y, from - x + y}, to - from, colour);
}

void MeshBuilder::frustum(Vec3 from, Vec3 to, float fromRadius, float toRadius, int sides, Colour32 colour)
{
    // Both rings use the same direction, so their corners line up and the walls do not twist.
    loft(ring(frameAlong(to - from, from), fromRadius, sides),
         ring(frameAlong(to - from, to), toRadius, sides), colour);
}

void MeshBuilder::cylinder(Vec3 from, Vec3 to, float radius, int sides, Colour32 colour)
{
    frustum(from, to, radius, radius, sides, colour);
}

void MeshBuilder::cone(Vec3 base, Vec3 tip, float radius, int sides, Colour32 colour)
{
    // All corners of the second ring fall on the tip, and the triangles without area are dropped.
    // Six sides leave 6 for the wall and 4 for the base.
    frustum(base, tip, radius, 0, sides, colour);
}

void MeshBuilder::extrude(std::span<const Vec3> outline, Vec3 offset, Colour32 colour)
{
    std::vector<Vec3> moved;
    for (const Vec3 corner : outline)
        moved.push_back(corner + offset);
    loft({outline.begin(), outline.end()}, std::move(moved), colour);
}

void MeshBuilder::sweep(std::span<const Vec2> profile, std::span<const Matrix4> frames, Colour32 colour)
{
    const auto at = [&](std::size_t frame, std::size_t point) {
        return transformPoint(frames[frame], {profile[point].x, profile[point].y, 0});
    };
    // Makes an open sheet without ends, whose facing depends on the order of the profile. Three
    // frames and four points give 2 x 3 quads, and fewer than two of either give nothing.
    for (std::size_t f = 1; f < frames.size(); ++f)
        for (std::size_t p = 1; p < profile.size(); ++p)
            quad(at(f - 1, p - 1), at(f, p - 1), at(f, p), at(f - 1, p), colour);
}

void MeshBuilder::append(const MeshBuilder& other, const Matrix4& placement)
{
    // The other builder's triangles already contain its own transform, so only the placement and
    // this builder's transform are applied.
    const Matrix4 placed = placement * transform_;
    for (const Surface& surface : other.surfaces_)
        for (const Triangle& corners : surface.triangles)
            addPlaced(surface.material, placed, corners);
}

// Turns only the triangles added so far; later ones face as usual.
void MeshBuilder::turnInsideOut()
{
    for (Surface& surface : surfaces_)
        for (Triangle& corners : surface.triangles)
            std::swap(corners[1], corners[2]);
}

std::size_t MeshBuilder::triangleCount() const
{
    std::size_t count = 0;
    for (const Surface& surface : surfaces_)
        count += surface.triangles.size();
    return count;
}

BoundingBox MeshBuilder::bounds() const
{
    BoundingBox box;
    for (const Surface& surface : surfaces_)
        for (const Triangle& corners : surface.triangles)
            for (const Vertex& corner : corners)
                extendBox(box, corner.position);
    return box;
}

} // namespace ferrovane::packer
