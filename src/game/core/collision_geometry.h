#pragma once

#include "base/bounding_box.h"

#include <optional>

namespace ferrovane {

struct Triangle {
    Vec3 a;
    Vec3 b;
    Vec3 c;
};

/// The points p with dot(normal, p) + d = 0.
struct Plane {
    Vec3 normal;
    float d = 0;
};

/// Touching counts.
bool sphereIntersectsBox(const Vec4& centre, const BoundingBox& box, float radius);

/// To the nearest point of the triangle, its edges included.
float pointTriangleDistanceSq(const Triangle& triangle, Vec3 point);

/// The unit normal points along (b - a) x (c - a); it is zero for a triangle without an area.
Plane trianglePlane(const Triangle& triangle);

/// Whether the point lies over the triangle, at whatever distance from its plane.
bool isPointInTriangle(Vec3 point, const Triangle& triangle);

/// The smallest r with a r² + b r + c = 0 that lies strictly between 0 and the limit.
std::optional<float> lowestRoot(float a, float b, float c, float limit);

} // namespace ferrovane
