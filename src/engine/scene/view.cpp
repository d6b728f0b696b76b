/*
 * Relates points of the picture to the world for one camera. The constructor makes the axes
 * orthonormal, and the methods rely on it when they take dot products with them as camera
 * coordinates, with z pointing forward.
 */
#include "engine/scene/view.h"

#include <algorithm>
#include <array>

namespace ferrovane::engine {
namespace {

Matrix4 orthonormal(const Matrix4& m)
{
    if (!isFinite(m))
        return {};
    const Vec3 forward = normalizeVec3(m.zAxis());
    const Vec3 right = normalizeVec3(cross(m.yAxis(), forward));
    // Parallel or zero axes define no orientation, so only the position is kept.
    if (right == Vec3{})
        return makeTranslation(m.translation());
    return makeBasisMatrix(right, cross(forward, right), forward, m.translation());
}

} // namespace

View::View(const Matrix4& cameraWorld, float fieldOfView, float aspect)
    : camera_(orthonormal(cameraWorld)), halfExtent_{std::tan(fieldOfView / 2) * aspect,
                                                     std::tan(fieldOfView / 2)}
{
}

PickRay View::rayThrough(Vec2 point) const
{
    // The picture's y runs down and the camera's runs up, hence the flip: (0.5, 0.5) gives (0, 0,
    // 1), straight ahead.
    const Vec3 local{(point.x * 2 - 1) * halfExtent_.x, (1 - point.y * 2) * halfExtent_.y, 1};
    return {asPoint(camera_.translation()), asDirection(normalizeVec3(transformVector(camera_, local)))};
}

std::optional<Vec2> View::project(Vec3 point) const
{
    const Vec3 offset = point - camera_.translation();
    const float depth = dot(offset, camera_.zAxis());
    const float x = dot(offset, camera_.xAxis()) / (depth * halfExtent_.x);
    const float y = dot(offset, camera_.yAxis()) / (depth * halfExtent_.y);
    // Behind the camera both signs cancel in the division, so x and y can look valid; only the
    // depth rejects such a point.
    if (depth > 0 && std::abs(x) <= 1 && std::abs(y) <= 1)
        return Vec2{(x + 1) / 2, (1 - y) / 2};
    return std::nullopt;
}

bool View::sees(const BoundingBox& box) const
{
    if (box.isEmpty())
        return false;

    const Vec3 offset = box.centre() - camera_.translation();
    const Vec3 half = box.halfExtent();
    const Vec3 forward = camera_.zAxis();
    const std::array inwardNormals{
        forward, forward * halfExtent_.x + camera_.xAxis(), forward * halfExtent_.x - camera_.xAxis(),
        forward * halfExtent_.y + camera_.yAxis(), forward * halfExtent_.y - camera_.yAxis()};
    // The box is out if even its corner furthest along a normal lies behind that plane. Only the
    // sign counts, so the normals need no unit length.
    return std::ranges::all_of(inwardNormals, [&](Vec3 n) {
        return dot(offset, n) + dot(half, {std::abs(n.x), std::abs(n.y), std::abs(n.z)}) >= 0;
    });
}

} // namespace ferrovane::engine
