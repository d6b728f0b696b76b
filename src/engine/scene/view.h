#pragma once

#include "base/bounding_box.h"
#include "host/queries.h"

#include <optional>

namespace ferrovane::engine {

/// What a camera sees. Points of the picture run from (0, 0) at the top left to (1, 1).
class View {
public:
    /// The field of view is the vertical one, in radians; the aspect is width over height.
    View(const Matrix4& cameraWorld, float fieldOfView, float aspect);

    /// The camera's world matrix, with its axes made orthonormal.
    const Matrix4& camera() const { return camera_; }
    /// Half the picture's width and height at a distance of 1.
    Vec2 halfExtent() const { return halfExtent_; }

    PickRay rayThrough(Vec2 point) const;
    /// Where a point of the world shows; nothing when it is out of view.
    std::optional<Vec2> project(Vec3 point) const;
    /// False only for a box that is surely out of view.
    bool sees(const BoundingBox& box) const;

private:
    Matrix4 camera_;
    Vec2 halfExtent_;
};

} // namespace ferrovane::engine
