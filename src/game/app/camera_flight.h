#pragma once

#include "base/matrix.h"

namespace ferrovane {

/// Where the free camera is, and where it looks. It never rolls.
struct CameraPose {
    /// Up or down, the pitch stays within this.
    static constexpr float kSteepestPitch = 1.4922565f;

    Vec3 position{0, 7000, 0};
    /// From 0 up to a full turn. At 0 it looks along +Z, and it grows to the left.
    float yaw = 0;
    /// Positive looks down.
    float pitch = 0;

    static CameraPose fromMatrix(const Matrix4& matrix);
    Matrix4 matrix() const;
    /// Turns to the left, and keeps the yaw in its range.
    void turn(float angle);
    /// A pose part of the way to the other one: its place by one share, its heading and pitch by the other,
    /// each from 0 to 1. It turns the shorter way round.
    CameraPose towards(const CameraPose& to, float placeShare, float turnShare) const;
};

/// The camera's flight to a point: it turns towards it, keeps its height, and arrives looking down at it.
/// Wherever it ends, it ends facing the point.
class CameraFlight {
public:
    /// How high above its point a flight flies at least.
    static constexpr float kLowestAboveGoal = 1000;
    /// A flight that starts from down among the trains rises this far above its point, so that signals,
    /// masts and buildings stand small in the picture and hide nothing of it.
    static constexpr float kClearAboveGoal = 8000;

    /// To a point that is very near, there is only the tilt, or the turn that brings it into view.
    void start(const CameraPose& from, Vec3 point, float aboveGoal = kLowestAboveGoal);
    void cancel() { flying_ = near_ = aiming_ = false; }
    /// Also while it turns to its point at the end.
    bool isFlying() const { return flying_ || aiming_; }

    /// One frame: turns and tilts the pose, and answers how far it is to move.
    Vec3 advance(CameraPose& pose, float dt);

private:
    /// Straight to where it looks down at its point from the height of `goal`. False when it is near
    /// enough where it is.
    bool flyToStandOff(const CameraPose& from, Vec3 goal, float standOff);
    void turnTowardsGoal(CameraPose& pose, float dt);
    void tiltByDistance(CameraPose& pose, float dt);
    void tiltByTime(CameraPose& pose, float dt);
    /// When the flight would leave its point off the middle of the picture, it turns to face it.
    void faceGoalFrom(const CameraPose& pose);
    void turnToFace(CameraPose& pose, float dt);

    bool flying_ = false;
    /// A short flight tilts in a fixed time, which may outlast it.
    bool near_ = false;
    float seconds_ = 0;
    /// In a second.
    Vec3 step_;
    float remaining_ = 0;
    float targetYaw_ = 0;
    float yawRate_ = 0;
    /// What the final tilt has to add to the pitch.
    float pitchDelta_ = 0;

    Vec3 goal_;
    bool aiming_ = false;
    float aimYaw_ = 0;
    float aimPitch_ = 0;
    float aimSecondsLeft_ = 0;
};

} // namespace ferrovane
