#pragma once

#include "base/matrix.h"

#include <vector>

// Everything in this folder is in metres, with +X to the east and +Z to the north. Only what is handed to a
// package or to the game is turned into centimetres.
namespace ferrovane::packer {

inline constexpr float kCentimetresPerMetre = 100;

/// A place, and the level direction in which one leaves it.
struct Pose {
    Vec3 position;
    Vec3 forward{1, 0, 0};

    Vec3 left() const { return cross(forward, kUp); }
    Pose reversed() const { return {position, -forward}; }
    Pose moved(float ahead, float toTheLeft = 0) const
    {
        return {position + forward * ahead + left() * toTheLeft, forward};
    }
    /// To the left; a negative angle turns right.
    Pose turned(float degrees) const;
    /// Stands on the ground below the pose, with +Z forward and +X to the right.
    Matrix4 groundFrame() const;
    /// A point in the terms of `groundFrame`.
    Vec3 toLocal(Vec3 point) const;
};

constexpr Vec3 atHeight(Vec3 point, float height)
{
    return {point.x, height, point.z};
}

/// As the map shows it.
inline float planDistance(Vec3 a, Vec3 b)
{
    return length(atHeight(a - b, 0));
}

/// A line through points that are about a metre apart or closer, laid piece by piece from its start.
class Path {
public:
    explicit Path(Pose start = {}) : start_(start), end_(start), points_{start.position} {}

    Path& straight(float metres);
    /// To the left; a negative angle turns right.
    Path& curve(float degrees, float radius);
    /// A smooth curve that arrives at the pose, in its direction.
    Path& join(Pose to);

    /// Both face the way the path was laid.
    Pose start() const { return start_; }
    Pose end() const { return end_; }
    const std::vector<Vec3>& points() const { return points_; }

    float length() const;
    Pose poseAt(float distance) const;
    /// At even distances of about `spacing`, from one distance along the path to another, both included.
    std::vector<Pose> poses(float spacing, float from, float to) const;
    std::vector<Pose> poses(float spacing) const { return poses(spacing, 0, length()); }
    /// The ground frames for sweeping a profile along a part of the path: few where it runs straight.
    std::vector<Matrix4> frames(float from, float to) const;
    std::vector<Matrix4> frames() const { return frames(0, length()); }

    /// From the nearest of its points, on the map.
    float distanceTo(Vec3 point) const;
    float tightestRadius() const;

private:
    Pose start_;
    Pose end_;
    std::vector<Vec3> points_;
};

} // namespace ferrovane::packer
