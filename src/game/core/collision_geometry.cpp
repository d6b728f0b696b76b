/*
 * Holds the plain geometry behind the collision sweeps: distances from a point to boxes, edges and
 * triangles, the plane of a triangle, and the roots of a quadratic. The functions keep no state.
 * Distances are returned or compared as squares.
 */
#include "game/core/collision_geometry.h"

#include <algorithm>

namespace ferrovane {
namespace {

float pointEdgeDistanceSq(Vec3 from, Vec3 to, Vec3 point)
{
    const Vec3 edge = to - from;
    const float edgeSq = lengthSquared(edge);
    // Clamping keeps the nearest point between the ends. An edge without length is treated as its
    // starting point.
    const float share = edgeSq > 0 ? clampFloat(dot(point - from, edge) / edgeSq, 0, 1) : 0;
    return distanceSquared(point, from + edge * share);
}

} // namespace

bool sphereIntersectsBox(const Vec4& centre, const BoundingBox& box, float radius)
{
    // Clamping each coordinate gives the box's nearest point, which is the centre itself when that
    // lies inside.
    const Vec3 nearest{clampFloat(centre.x, box.min.x, box.max.x), clampFloat(centre.y, box.min.y, box.max.y),
                       clampFloat(centre.z, box.min.z, box.max.z)};
    return distanceSquared(centre.xyz(), nearest) <= radius * radius;
}

float pointTriangleDistanceSq(const Triangle& triangle, Vec3 point)
{
    const auto& [a, b, c] = triangle;
    // The cross products keep their precision on a sliver, where isPointInTriangle would not.
    const Vec3 normal = trianglePlane(triangle).normal;
    const auto isInside = [&](Vec3 from, Vec3 to) { return dot(cross(to - from, point - from), normal) > 0; };
    // A triangle without an area has a zero normal and fails these tests, so its edges give the
    // answer.
    if (isInside(a, b) && isInside(b, c) && isInside(c, a)) {
        const float height = dot(normal, point - a);
        return height * height;
    }
    return std::min({pointEdgeDistanceSq(a, b, point), pointEdgeDistanceSq(b, c, point),
                     pointEdgeDistanceSq(c, a, point)});
}

Plane trianglePlane(const Triangle& triangle)
{
    const Vec3 normal = normalizeVec3(cross(triangle.b - triangle.a, triangle.c - triangle.a));
    return {normal, -dot(normal, triangle.a)};
}

bool isPointInTriangle(Vec3 point, const Triangle& triangle)
{
    const Vec3 first = triangle.b - triangle.a;
    const Vec3 second = triangle.c - triangle.a;
    const Vec3 offset = point - triangle.a;
    const float firstSq = dot(first, first);
    const float mixed = dot(first, second);
    const float secondSq = dot(second, second);

    // The barycentric coordinates, not yet divided by their determinant.
    const float x = dot(offset, first) * secondSq - dot(offset, second) * mixed;
    const float y = dot(offset, second) * firstSq - dot(offset, first) * mixed;
    const float excess = x + y - (firstSq * secondSq - mixed * mixed);
    // Both coordinates must not be negative and their sum must stay below the determinant. With a
    // at the origin, b at (2, 0, 0) and c at (0, 2, 0), the point (0.5, 0.5, 9) gives x = 4, y = 4
    // and excess = -8, so it is inside.
    return std::signbit(excess) && !std::signbit(x) && !std::signbit(y);
}

std::optional<float> lowestRoot(float a, float b, float c, float limit)
{
    const float discriminant = b * b - 4 * a * c;
    // With a = 0 there is no quadratic to divide by, and no root is reported.
    if (a == 0 || discriminant < 0)
        return std::nullopt;

    const float spread = std::sqrt(discriminant);
    // A negative a swaps the two roots: -1, 3, -2 gives 2 before 1.
    const auto [lower, upper] = std::minmax({(-b - spread) / (2 * a), (-b + spread) / (2 * a)});
    for (const float root : {lower, upper})
        if (root > 0 && root < limit)
            return root;
    return std::nullopt;
}

} // namespace ferrovane
