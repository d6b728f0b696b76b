/*
 * Builds the tree by halving the triangles at the median along the longest side of their box. The
 * constructor copies the usable triangles, and split reorders them in place, so each branch covers
 * one unbroken run of them.
 */
#include "engine/scene/triangle_tree.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

constexpr std::uint32_t kLeafSize = 4;

float Vec3::*longestAxis(const BoundingBox& box)
{
    const Vec3 half = box.halfExtent();
    if (half.x >= half.y && half.x >= half.z)
        return &Vec3::x;
    return half.y >= half.z ? &Vec3::y : &Vec3::z;
}

} // namespace

TriangleTree::TriangleTree(std::span<const Vec4> positions, std::span<const std::uint16_t> indices)
{
    const auto isUsable = [&](std::uint16_t index) {
        return index < positions.size() && isFinite(positions[index].xyz());
    };
    // The division drops an incomplete triangle at the end: 8 indices give 2 triangles.
    for (std::size_t number = 0; number < indices.size() / 3; ++number) {
        const auto corners = indices.subspan(number * 3, 3);
        if (std::ranges::all_of(corners, isUsable))
            triangles_.push_back({positions[corners[0]].xyz(), positions[corners[1]].xyz(),
                                  positions[corners[2]].xyz(), static_cast<int>(number)});
    }
    if (!triangles_.empty())
        split(0, static_cast<std::uint32_t>(triangles_.size()));
}

void TriangleTree::split(std::uint32_t first, std::uint32_t count)
{
    const std::span<Triangle> triangles = std::span(triangles_).subspan(first, count);
    BoundingBox box;
    for (const Triangle& triangle : triangles)
        for (const Vec3 corner : {triangle.a, triangle.b, triangle.c})
            extendBox(box, corner);

    // An index is kept, not a reference, because the recursive calls append to branches_ and may
    // move it.
    const std::size_t index = branches_.size();
    const bool isLeaf = count <= kLeafSize;
    branches_.push_back({box, 0, first, isLeaf ? count : 0});
    if (!isLeaf) {
        const std::uint32_t half = count / 2;
        // The sum of the corners orders triangles as their centroids would, without a division.
        std::ranges::nth_element(
            triangles, triangles.begin() + half, {},
            [axis = longestAxis(box)](const Triangle& t) { return t.a.*axis + t.b.*axis + t.c.*axis; });
        split(first, half);
        split(first + half, count - half);
    }
    // Five triangles give a root and leaves of 2 and 3, whose next values are 3, 2 and 3; 3 ends
    // the search.
    branches_[index].next = static_cast<std::uint32_t>(branches_.size());
}

} // namespace ferrovane::engine
