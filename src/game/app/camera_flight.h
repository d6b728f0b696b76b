#pragma once

#include "base/matrix.h"

namespace ferrovane {

/// Where the free camera is, and where it looks. It never rolls.
struct CameraPose {
    Vec3 position{0, 7000, 0};
    /// From 0 up to a full turn. At 0 it looks along +Z, and it grows to the left.
    float yaw = 0;
    /// Positive looks down.
    float pitch = 0;

    static CameraPose fromMatrix(const Matrix4& matrix);
    Matrix4 matrix() const;
    /// Turns to the left, and keeps the yaw in its range.
    void turn(float angle);
};

/// The camera's flight to a point: it turns towards it, keeps its height, and arrives looking down at it.
class CameraFlight {
public:
    /// To a point that is very near, there is only the tilt.
    void start(const CameraPose& from, Vec3 point);
    void cancel() { flying_ = near_ = false; }
    bool isFlying() const { return flying_; }

    /// One frame: turns and tilts the pose, and answers how far it is to move.
    Vec3 advance(CameraPose& pose, float dt);

private:
    /// False when it is near enough where it is.
    bool backAway(const CameraPose& from, Vec3 goal, float standOff);
    void turnTowardsGoal(CameraPose& pose, float dt);
    void tiltByDistance(CameraPose& pose, float dt);
    void tiltByTime(CameraPose& pose, float dt);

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
};

} // namespace ferrovane
