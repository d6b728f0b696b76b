#include "game/app/camera_flight.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr float kQuarterTurn = kPi / 2;
constexpr float kFullTurn = 2 * kPi;

constexpr float kLowestFlight = 1000;
/// The flight ends this far before its goal.
constexpr float kStandOff = 1000;
/// The final tilt takes this much of a long flight.
constexpr float kApproach = 13000;
// The shares of the whole way, and of the whole turn, that a second covers.
constexpr float kWayPerSecond = 0.5f;
constexpr float kTurnPerSecond = 2;

constexpr float kFlyPitch = 0.6f * kQuarterTurn;
/// Until its approach, a long flight levels out to between this pitch and the horizon.
constexpr float kCruisePitch = 0.2f * kQuarterTurn;
constexpr float kLevellingRate = 0.5f * kQuarterTurn;

float wrapAngle(float angle)
{
    const float wrapped = angle - kFullTurn * std::floor(angle / kFullTurn);
    return wrapped >= 0 && wrapped < kFullTurn ? wrapped : 0;
}

float yawOf(Vec3 direction)
{
    return wrapAngle(std::atan2(-direction.x, direction.z));
}

/// The shorter way round.
float turnBetween(float from, float to)
{
    return std::remainder(to - from, kFullTurn);
}

} // namespace

CameraPose CameraPose::fromMatrix(const Matrix4& matrix)
{
    const Vec3 forward = matrix.zAxis();
    return {matrix.translation(), yawOf(forward), std::asin(clampFloat(-forward.y, -1, 1))};
}

Matrix4 CameraPose::matrix() const
{
    Matrix4 matrix = makeRotationX(pitch) * makeRotationY(yaw);
    matrix.setTranslation(position);
    return matrix;
}

void CameraPose::turn(float angle)
{
    yaw = wrapAngle(yaw + angle);
}

void CameraFlight::start(const CameraPose& from, Vec3 point)
{
    const Vec3 way = Vec3{point.x, std::max(from.position.y, kLowestFlight), point.z} - from.position;
    if (!std::isfinite(length(way)))
        return;

    step_ = way;
    remaining_ = length(way);
    pitchDelta_ = kFlyPitch - from.pitch;
    near_ = remaining_ < kApproach;
    seconds_ = 0;
    if (remaining_ < kStandOff)
        return;

    remaining_ -= kStandOff;
    step_ *= kWayPerSecond;
    const bool isVertical = way.x == 0 && way.z == 0;
    targetYaw_ = isVertical ? from.yaw : yawOf(way);
    yawRate_ = turnBetween(from.yaw, targetYaw_) * kTurnPerSecond;
    flying_ = true;
}

Vec3 CameraFlight::advance(CameraPose& pose, float dt)
{
    if (near_)
        tiltByTime(pose, dt);
    if (!flying_)
        return {};

    turnTowardsGoal(pose, dt);
    if (!near_)
        tiltByDistance(pose, dt);
    const Vec3 move = step_ * dt;
    remaining_ -= length(move);
    flying_ = remaining_ > 0;
    return move;
}

void CameraFlight::turnTowardsGoal(CameraPose& pose, float dt)
{
    const auto angleLeft = [&] { return std::abs(turnBetween(pose.yaw, targetYaw_)); };
    const float before = angleLeft();
    pose.turn(dt * yawRate_);
    if (before < angleLeft()) {
        pose.yaw = targetYaw_;
        yawRate_ = 0;
    }
}

void CameraFlight::tiltByDistance(CameraPose& pose, float dt)
{
    if (remaining_ < kApproach) {
        pose.pitch = kFlyPitch - remaining_ / kApproach * pitchDelta_;
        return;
    }

    const auto tilt = [&](float angle) {
        pose.pitch += angle;
        pitchDelta_ -= angle;
    };
    if (pose.pitch > kCruisePitch)
        tilt(-kLevellingRate * dt);
    if (pose.pitch < 0)
        tilt(kLevellingRate * dt);
}

void CameraFlight::tiltByTime(CameraPose& pose, float dt)
{
    if (seconds_ <= 1)
        pose.pitch = kFlyPitch - (1 - seconds_) * pitchDelta_;
    seconds_ += dt;
}

} // namespace ferrovane
