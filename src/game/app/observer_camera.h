#pragma once

#include "game/app/camera_flight.h"
#include "game/core/frame_clock.h"
#include "game/core/registrations.h"

#include <optional>

namespace ferrovane {

class LevelHud;
class Transform;

/// The player's free camera. It moves by commands, drags and the wheel, glides to rest, keeps out of trains
/// and scenery, and carries the player's ears. Its input is in observer_camera_input.cpp.
class ObserverCamera final : private CommandHandler, private EventListener {
public:
    explicit ObserverCamera(const LevelHud& hud) : hud_(hud) {}

    /// Takes over the scene's "ob:cam" where that stands. Without one it moves all the same, unseen.
    void activate();
    /// It must come before the scene is released.
    void deactivate();
    void update();

    const CameraPose& pose() const { return pose_; }
    void setPose(const Matrix4& matrix);
    /// Any input that moves the camera ends the flight. A followed train is let go, and the flight starts
    /// from its camera.
    void flyTo(const Vec4& point);
    /// As if every key and button had been released.
    void stop();

    bool isPanning() const { return panDrag_.has_value(); }
    bool isRotating() const { return rotateDrag_.has_value(); }

private:
    /// The bits of flags_: what the player holds down.
    enum Motion : unsigned {
        kLookMode = 0x10, ///< "left" and "right" turn instead of stepping
        kForward = 0x20,
        kBackward = 0x40,
        kStepLeft = 0x80,
        kStepRight = 0x100,
        kHigher = 0x200,
        kLower = 0x400,
        kIn = 0x800,
        kOut = 0x1000,
        kTurnLeft = 0x2000,
        kTurnRight = 0x4000,
        kTiltUp = 0x8000,
        kTiltDown = 0x10000,
    };

    /// The pointer is held where the drag began, and its moves are summed up until the next frame.
    struct DragState {
        Vec3 startMouse;
        Vec3 startPosition;
        Vec3 accumulated;
    };

    struct MotionCommand;
    struct TuningCommand;
    static const MotionCommand kMotionCommands[];
    static const TuningCommand kTuningCommands[];

    // observer_camera_input.cpp
    void registerCameraCommands();
    bool onCommand(const CommandArgs& args) override;
    void setFlag(unsigned bits, bool on);
    void onEvent(const HostEvent& event) override;
    void onKeyDown(Key key);
    void onKeyUp(Key key);
    void onMouseMove();
    void onWheel(float notches);
    void startDrag(std::optional<DragState>& drag) const;
    /// There is one at most; null without.
    DragState* activeDrag() { return panDrag_ ? &*panDrag_ : rotateDrag_ ? &*rotateDrag_ : nullptr; }

    // observer_camera.cpp
    /// 1, -1, or 0 when both or neither are held.
    float axis(Motion positive, Motion negative) const;
    /// How many steps the frame takes.
    int takeSteps(double frameTime);
    CameraPose shownPose() const;
    void step(float dragShare);
    float damping(float dt) const;
    void rotate(float dt, Vec3 dragged);
    Vec3 steer(float dt, Vec3 dragged);
    float takeWheelTurn(float dt);
    float startUpRamp() const;
    Vec3 fly(Vec3 move, float dt);
    void moveBy(Vec3 move);
    void keepMomentum(Vec3 move, float dt);
    void place(const Matrix4& matrix);

    const LevelHud& hud_;
    FrameClock clock_;
    std::optional<CommandRegistration> commands_;
    std::optional<ListenerRegistration> listening_;
    Transform* transform_ = nullptr;
    const CvarRecord* mouseReverse_ = nullptr;

    CameraPose pose_;
    /// Where the latest step began. The picture shows the camera between there and pose_.
    CameraPose stepStart_;
    CameraFlight flight_;
    // Momentum counts by the step, not by the second.
    Vec3 velocity_;
    float pitchVelocity_ = 0;
    float yawVelocity_ = 0;
    /// The time of the camera's steps, and of the last one in which it stood idle.
    double stepTime_ = 0;
    double lastIdleTime_ = 0;
    /// The time that has passed, less the time that the steps have covered: the steps run ahead of it by
    /// less than one.
    double stepBalance_ = 0;

    unsigned flags_ = 0;
    bool ctrlHeld_ = false;
    std::optional<DragState> rotateDrag_;
    std::optional<DragState> panDrag_;
    float wheelDownTimer_ = 0;
    float wheelUpTimer_ = 0;

    // Set from the console
    float speed_ = 60;
    float speedFactor_ = 0.8f;
    float angularSpeed_ = 1;
    float slowdownFactor_ = 1;
    bool collisions_ = true;
};

} // namespace ferrovane
