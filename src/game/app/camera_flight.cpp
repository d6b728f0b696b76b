#include "game/app/camera_flight.h"

#include <algorithm>
#include <cmath>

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
/// From this far above its goal, a flight that stops kStandOff short of it ends looking straight at it.
const float kMiddleHeight = kStandOff * std::tan(kFlyPitch);
/// Until its approach, a long flight levels out to between this pitch and the horizon.
constexpr float kCruisePitch = 0.2f * kQuarterTurn;
constexpr float kLevellingRate = 0.5f * kQuarterTurn;

// A point counts as faced while it lies within the middle third of the picture's width and the middle half
// of its height, on the narrowest picture (5:4) through the game's lens (0.85 rad high). These are the
// tangents of its angles off the line of sight.
constexpr float kFacedAcross = 0.18f;
constexpr float kFacedUpOrDown = 0.22f;
/// The turn to face the goal, when one is needed.
constexpr float kFacingSeconds = 0.5f;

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

/// The flight keeps the camera's height, but never flies lower than kLowestFlight, nor less than it is
/// told above its goal: a goal higher up than the camera would stay above the picture's top edge.
float flightHeight(float cameraHeight, float goalHeight, float aboveGoal)
{
    return std::max({cameraHeight, kLowestFlight, goalHeight + aboveGoal});
}

/// How far short of its goal a flight stops, so that the goal is no lower in the picture than its middle.
/// Up to kMiddleHeight above the goal that is kStandOff; from higher up the flight stops further out.
float standOffFrom(float heightAboveGoal)
{
    return std::max(kStandOff, heightAboveGoal * (kStandOff / kMiddleHeight));
}

bool isNearTheMiddle(const CameraPose& pose, Vec3 point)
{
    const Matrix4 view = pose.matrix();
    const Vec3 seen = point - pose.position;
    const float ahead = dot(seen, view.zAxis());
    return ahead > 0 && std::abs(dot(seen, view.xAxis())) <= ahead * kFacedAcross &&
           std::abs(dot(seen, view.yAxis())) <= ahead * kFacedUpOrDown;
}

/// Level, towards the goal; straight ahead when the goal lies right below.
Vec3 headingTowards(Vec3 way, float yaw)
{
    const Vec3 level{way.x, 0, way.z};
    const float reach = length(level);
    return reach > 0 ? level / reach : Vec3{-std::sin(yaw), 0, std::cos(yaw)};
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

CameraPose CameraPose::towards(const CameraPose& to, float placeShare, float turnShare) const
{
    // A whole share is the other pose to the last bit.
    CameraPose between = *this;
    between.position = placeShare >= 1 ? to.position : position + (to.position - position) * placeShare;
    if (turnShare >= 1) {
        between.yaw = to.yaw;
        between.pitch = to.pitch;
    } else {
        between.turn(turnBetween(yaw, to.yaw) * turnShare);
        between.pitch += (to.pitch - pitch) * turnShare;
    }
    return between;
}

void CameraFlight::start(const CameraPose& from, Vec3 point, float aboveGoal)
{
    const Vec3 goal{point.x, flightHeight(from.position.y, point.y, aboveGoal), point.z};
    const Vec3 way = goal - from.position;
    if (!std::isfinite(length(way)))
        return;

    goal_ = point;
    flying_ = aiming_ = false;
    step_ = way;
    remaining_ = length(way);
    pitchDelta_ = kFlyPitch - from.pitch;
    near_ = remaining_ < kApproach;
    seconds_ = 0;
    const float standOff = standOffFrom(goal.y - point.y);
    // A flight that has to rise goes straight to its end, rather than stopping short on its way up.
    const bool rises = aboveGoal > kLowestAboveGoal;
    if (remaining_ >= standOff && !rises) {
        remaining_ -= standOff;
        step_ *= kWayPerSecond;
    } else if (standOff == kStandOff || !flyToStandOff(from, goal, standOff)) {
        CameraPose tilted = from;
        if (near_)
            tilted.pitch = kFlyPitch;
        faceGoalFrom(tilted);
        return;
    }

    const bool isVertical = way.x == 0 && way.z == 0;
    targetYaw_ = isVertical ? from.yaw : yawOf(way);
    yawRate_ = turnBetween(from.yaw, targetYaw_) * kTurnPerSecond;
    flying_ = true;
}

// From high up and close by, the goal would show below the picture's middle, or not at all: the camera
// draws back, still facing it, to where it would have stopped coming from afar. From low down it rises
// there.
bool CameraFlight::flyToStandOff(const CameraPose& from, Vec3 goal, float standOff)
{
    const Vec3 way = goal - headingTowards(goal - from.position, from.yaw) * standOff - from.position;
    if (length(way) < kStandOff)
        return false;
    step_ = way * kWayPerSecond;
    remaining_ = length(way);
    return true;
}

Vec3 CameraFlight::advance(CameraPose& pose, float dt)
{
    if (aiming_) {
        turnToFace(pose, dt);
        return {};
    }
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
    if (flying_)
        return move;

    // The pitch may still be on its way, on its own time.
    CameraPose end = pose;
    if (near_ && seconds_ <= 1)
        end.pitch = kFlyPitch;
    faceGoalFrom(end);
    return aiming_ ? Vec3{} : move;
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

// A flight that stops within reach of its goal, or that a wall, a slope or a train has turned aside, may
// leave the goal off to the side, or behind. Then it turns, where it stands, to look straight at it.
void CameraFlight::faceGoalFrom(const CameraPose& pose)
{
    if (isNearTheMiddle(pose, goal_))
        return;
    const Vec3 seen = goal_ - pose.position;
    aimYaw_ = seen.x == 0 && seen.z == 0 ? pose.yaw : yawOf(seen);
    aimPitch_ = clampFloat(std::atan2(-seen.y, std::hypot(seen.x, seen.z)), -CameraPose::kSteepestPitch,
                           CameraPose::kSteepestPitch);
    aimSecondsLeft_ = kFacingSeconds;
    aiming_ = true;
    near_ = false;
}

void CameraFlight::turnToFace(CameraPose& pose, float dt)
{
    aimSecondsLeft_ -= dt;
    if (aimSecondsLeft_ <= 0) {
        pose.yaw = aimYaw_;
        pose.pitch = aimPitch_;
        aiming_ = false;
        return;
    }
    const float share = dt / (aimSecondsLeft_ + dt);
    pose.turn(turnBetween(pose.yaw, aimYaw_) * share);
    pose.pitch += (aimPitch_ - pose.pitch) * share;
}

} // namespace ferrovane
