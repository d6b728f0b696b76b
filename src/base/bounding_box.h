/*
 * Keeps axis-aligned boxes that grow point by point or box by box, and carries them through a
 * matrix without visiting all eight corners.
 */
#pragma once

#include "base/matrix.h"

#include <algorithm>
#include <cfloat>

namespace ferrovane {

/// A box along the axes. A new one is empty.
struct BoundingBox {
    Vec4 min{FLT_MAX, FLT_MAX, FLT_MAX, 1};
    Vec4 max{-FLT_MAX, -FLT_MAX, -FLT_MAX, 1};

    // One axis is enough, as extendBox always widens all three together.
    constexpr bool isEmpty() const { return min.x > max.x; }
    constexpr Vec3 centre() const { return (min.xyz() + max.xyz()) * 0.5f; }
    constexpr Vec3 halfExtent() const { return (max.xyz() - min.xyz()) * 0.5f; }
};

constexpr void extendBox(BoundingBox& box, Vec3 p)
{
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z), 1};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z), 1};
}

constexpr void extendBox(BoundingBox& box, const BoundingBox& other)
{
    // An empty box's corners lie at the far ends of the float range, and adding them as points
    // would stretch the box over everything.
    if (other.isEmpty())
        return;
    extendBox(box, other.min.xyz());
    extendBox(box, other.max.xyz());
}

/// The smallest box that holds the given one after the transformation.
inline BoundingBox transformBox(const Matrix4& m, const BoundingBox& box)
{
    if (box.isEmpty())
        return box;
    const auto absolute = [](Vec3 v) { return Vec3{std::abs(v.x), std::abs(v.y), std::abs(v.z)}; };
    const Vec3 half = box.halfExtent();
    // Half extents of 1 turned by 45 degrees about z reach 0.707 + 0.707 = 1.414 along x and y.
    const Vec3 reach =
        absolute(m.xAxis()) * half.x + absolute(m.yAxis()) * half.y + absolute(m.zAxis()) * half.z;
    const Vec3 centre = transformPoint(m, box.centre());
    return {asPoint(centre - reach), asPoint(centre + reach)};
}

} // namespace ferrovane
