#include "game/app/observer_camera.h"

#include "game/core/nodes.h"
#include "game/core/sound_listener.h"
#include "game/environment/cvars.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/tutorial_events.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr float kSteepestPitch = CameraPose::kSteepestPitch;
constexpr float kKeyTurnRate = 0.3f;
// For each UI unit of a drag.
constexpr float kDragRadians = 0.006666667f;
constexpr float kPanDistance = 4;

/// A move's pace is a fixed part, and a part that grows with the camera's height.
struct Pace {
    float fixed;
    float byHeight;

    float at(float heightFactor) const { return fixed + byHeight * heightFactor; }
};

constexpr float kHeightFactorPerCm = 0.001f;
constexpr Pace kStepPace{20, 3};
constexpr Pace kZoomPace{12, 2};
constexpr Pace kWheelPace{30, 5};
/// Unlike the others, its fixed part is not multiplied by the camera's speed.
constexpr Pace kClimbPace{15, 4};

// A move by keys starts gently.
constexpr float kRampSeconds = 2;
constexpr float kRampStart = 0.333f;
constexpr float kRampRate = 0.37509377f;

constexpr float kDampingRate = 5;
constexpr float kStrongestDamping = 0.5f;
/// The square of the shortest glide in a step.
constexpr float kRestingMoveSq = 125;

/// The camera moves in steps of this many seconds, however many frames a second are drawn, so that its
/// momentum carries it as far in a second at any frame rate.
constexpr double kStepSeconds = 1.0 / 60;
constexpr auto kStep = static_cast<float>(kStepSeconds);
/// Half a second, the longest frame that the clock counts.
constexpr int kMostStepsAFrame = 30;
/// Time within this share of a step of a whole number of steps is that number: the rest is rounding.
constexpr double kStepTolerance = 1e-6;

constexpr float kRadius = 300;
constexpr int kCollisionBudget = 5;
/// What is left of a move while a train lifts the camera.
constexpr float kPaceOverTrains = 0.2f;

} // namespace

void ObserverCamera::activate()
{
    clock_.setTimeSource(&host().clock());
    registerCameraCommands();
    listening_.emplace(static_cast<EventListener&>(*this), EventFilter{.rawInput = true, .keys = true});

    const SceneNode* node = findNode("ob:cam");
    hostEngine().setLayerCamera(DisplayLayer::World, handleOf(node));
    transform_ = node ? transformOfNode(node->parent()) : nullptr;
    if (transform_)
        pose_ = CameraPose::fromMatrix(transform_->matrix());
    stepStart_ = pose_;
    mouseReverse_ = hostEngine().findCvar("v_mouse_reverse");
}

void ObserverCamera::deactivate()
{
    listening_.reset();
    commands_.reset();
    transform_ = nullptr;
}

void ObserverCamera::setPose(const Matrix4& matrix)
{
    pose_ = stepStart_ = CameraPose::fromMatrix(matrix);
    place(matrix);
}

// Letting the train go hands this camera the pose of the train's camera, as a key press does. A flight
// that the new one replaces ends in a dead stop, as if it had arrived.
void ObserverCamera::flyTo(const Vec4& point)
{
    if (flight_.isFlying())
        velocity_ = {};
    RailNetwork& network = RailNetwork::instance();
    const bool fromTheTrain = network.followedTrain() != nullptr;
    network.followTrain(nullptr);
    flight_.start(pose_, point.xyz(),
                  fromTheTrain ? CameraFlight::kClearAboveGoal : CameraFlight::kLowestAboveGoal);
}

void ObserverCamera::update()
{
    clock_.tick();
    for (int left = takeSteps(clock_.latestFrameTime()); left > 0; --left) {
        stepStart_ = pose_;
        step(1 / static_cast<float>(left));
    }

    // What is seen, what is clicked and what is heard all come from the same pose.
    const Matrix4 matrix = shownPose().matrix();
    place(matrix);
    if (!RailNetwork::instance().followedTrain())
        updateSoundListener(matrix);
}

// The steps run ahead of the time that has passed, by less than one, and a frame takes as many as that needs.
// Its own time counts, not the smoothed one, or a change of frame rate would speed the camera up or slow it
// down for a while. A frame too long for the steps that it may take loses the rest of its time.
int ObserverCamera::takeSteps(double frameTime)
{
    if (!std::isfinite(frameTime))
        return 0;
    stepBalance_ += frameTime;
    const double due = std::ceil(stepBalance_ / kStepSeconds - kStepTolerance);
    const int steps = due > 0 ? static_cast<int>(std::min(due, double{kMostStepsAFrame})) : 0;
    stepBalance_ -= steps * kStepSeconds;
    stepBalance_ = stepBalance_ > -kStepTolerance * kStepSeconds ? 0 : std::max(stepBalance_, -kStepSeconds);
    return steps;
}

// The picture shows the camera where the time itself lies, between its last two steps, so that it moves
// evenly from frame to frame whatever the rate; at 60 frames a second that is where the latest step ended.
// What the pointer drags shows whole, as soon as it is dragged.
CameraPose ObserverCamera::shownPose() const
{
    const auto share = static_cast<float>(1 + stepBalance_ / kStepSeconds);
    return stepStart_.towards(pose_, panDrag_ ? 1 : share, rotateDrag_ ? 1 : share);
}

// A drag's motion is shared out among the frame's steps, so that each step gets what it would get at one step
// a frame.
void ObserverCamera::step(float dragShare)
{
    stepTime_ += kStepSeconds;
    if (flags_ == 0 && !flight_.isFlying())
        lastIdleTime_ = stepTime_;
    if (flags_ != 0 || activeDrag())
        flight_.cancel();

    DragState* drag = activeDrag();
    const Vec3 dragged = drag ? drag->accumulated * dragShare : Vec3{};
    rotate(kStep, dragged);
    const Vec3 move = fly(steer(kStep, dragged) * startUpRamp(), kStep);
    moveBy(move);
    keepMomentum(move, kStep);
    if (drag) {
        drag->startPosition = pose_.position;
        drag->accumulated -= dragged;
    }
}

float ObserverCamera::axis(Motion positive, Motion negative) const
{
    return static_cast<float>(((flags_ & positive) != 0) - ((flags_ & negative) != 0));
}

float ObserverCamera::damping(float dt) const
{
    return std::max(kStrongestDamping, 1 - dt * slowdownFactor_ * kDampingRate);
}

// The keys feed the momentum, which turns the camera from the next step on.
void ObserverCamera::rotate(float dt, Vec3 dragged)
{
    float yaw = yawVelocity_;
    float pitch = pitchVelocity_;
    if (rotateDrag_) {
        yawVelocity_ = pitchVelocity_ = 0;
        yaw = -dragged.x * kDragRadians;
        pitch = dragged.y * (isOn(mouseReverse_) ? -kDragRadians : kDragRadians);
    }
    pose_.turn(yaw);
    pose_.pitch = clampFloat(pose_.pitch + pitch, -kSteepestPitch, kSteepestPitch);

    const float push = angularSpeed_ * speedFactor_ * dt * kKeyTurnRate;
    yawVelocity_ = (yawVelocity_ + axis(kTurnLeft, kTurnRight) * push) * damping(dt);
    pitchVelocity_ = (pitchVelocity_ + axis(kTiltDown, kTiltUp) * push) * damping(dt);
}

// The move that the keys, the wheel and the pan drag ask for, in the world.
Vec3 ObserverCamera::steer(float dt, Vec3 dragged)
{
    const float height = std::abs(pose_.position.y) * kHeightFactorPerCm + 1;
    const float unit = dt * speed_;
    const float step = unit * kStepPace.at(height);
    const float climb = dt * kClimbPace.at(speed_ * height);
    const float zoom = axis(kIn, kOut) * unit * kZoomPace.at(height);

    Vec3 move{axis(kStepRight, kStepLeft) * step, axis(kHigher, kLower) * climb,
              axis(kForward, kBackward) * step};
    move.y += takeWheelTurn(dt) * unit * kWheelPace.at(height);
    if (panDrag_) {
        pose_.position = panDrag_->startPosition;
        move.x = dragged.x * height * kPanDistance;
        move.z = -dragged.y * height * kPanDistance;
    }
    move += Vec3{0, -std::sin(pose_.pitch), std::cos(pose_.pitch)} * zoom;
    return transformVector(makeRotationY(pose_.yaw), move);
}

// 1 for up, -1 for down. However far the wheel has turned, it gives one step's push.
float ObserverCamera::takeWheelTurn(float dt)
{
    const auto take = [&](float& timer) {
        if (timer <= dt)
            return 0.0f;
        timer = -dt;
        flight_.cancel();
        return 1.0f;
    };
    return take(wheelUpTimer_) - take(wheelDownTimer_);
}

float ObserverCamera::startUpRamp() const
{
    const auto held = static_cast<float>(stepTime_ - lastIdleTime_);
    const bool startingUp = flags_ != 0 && held > 0 && held < kRampSeconds;
    return startingUp ? held * kRampRate * angularSpeed_ + kRampStart : 1;
}

// Adds the flight to the move, or else the momentum. A flight ends in a dead stop.
Vec3 ObserverCamera::fly(Vec3 move, float dt)
{
    const bool wasFlying = flight_.isFlying();
    move += flight_.advance(pose_, dt);
    if (wasFlying && !flight_.isFlying()) {
        notifyTutorial({TutorialEvent::FastSpot});
        velocity_ = {};
        return {};
    }

    if (!wasFlying)
        move += velocity_;
    const bool resting = flags_ == 0 && lengthSquared(move) < kRestingMoveSq;
    return resting || !std::isfinite(lengthSquared(move)) ? Vec3{} : move;
}

void ObserverCamera::moveBy(Vec3 move)
{
    if (!collisions_) {
        pose_.position += move;
        return;
    }

    Sweep sweep{asPoint(pose_.position), asDirection(move), kRadius};
    if (const auto push = RailNetwork::instance().collideCameraWithTrains(sweep))
        sweep.velocity = asDirection(move * kPaceOverTrains + push->xyz());
    pose_.position = CollideAndSlide(sweep, kCollisionBudget).xyz();
}

void ObserverCamera::keepMomentum(Vec3 move, float dt)
{
    if (panDrag_)
        velocity_ = {};
    else
        velocity_ = (lengthSquared(move) > 0 ? move : velocity_) * damping(dt);
}

void ObserverCamera::place(const Matrix4& matrix)
{
    if (transform_)
        transform_->setMatrix(matrix);
}

} // namespace ferrovane
