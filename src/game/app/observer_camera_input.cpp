// How commands, buttons, the pointer and the wheel reach the observer camera.

#include "game/app/observer_camera.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/rail_network.h"
#include "host/ui.h"

namespace ferrovane {
namespace {

// Appended to a stem, these name the two commands of a motion: "left_down" presses it and
// "left_up" releases it.
constexpr std::string_view kPressed = "_down";
constexpr std::string_view kReleased = "_up";
constexpr std::string_view kToggleCollisions = "ob_toggle_collisions";
constexpr float kWheelSecondsPerNotch = 2;

bool isControlKey(Key key)
{
    return key == Key::LeftControl || key == Key::RightControl;
}

} // namespace

/// A pair of commands: the stem with kPressed, and with kReleased.
struct ObserverCamera::MotionCommand {
    std::string_view stem;
    unsigned bit;
    // Only "left" and "right" name a second bit. The other rows fall back to bit, so look mode
    // changes nothing for them.
    unsigned bitInLookMode = bit;
};

struct ObserverCamera::TuningCommand {
    std::string_view name;
    float ObserverCamera::*value;
};

const ObserverCamera::MotionCommand ObserverCamera::kMotionCommands[] = {
    {"up", kForward},
    {"down", kBackward},
    {"left", kStepLeft, kTurnLeft},
    {"right", kStepRight, kTurnRight},
    {"look_md", kLookMode},
    {"step_forward", kForward},
    {"step_backward", kBackward},
    {"step_left", kStepLeft},
    {"step_right", kStepRight},
    {"step_higher", kHigher},
    {"step_lower", kLower},
    {"step_in", kIn},
    {"step_out", kOut},
    {"rot_left", kTurnLeft},
    {"rot_right", kTurnRight},
    {"elev_higher", kTiltUp},
    {"elev_lower", kTiltDown},
};

const ObserverCamera::TuningCommand ObserverCamera::kTuningCommands[] = {
    {"ob_speed", &ObserverCamera::speed_},
    {"ob_ang_speed", &ObserverCamera::angularSpeed_},
    {"ob_sp_factor", &ObserverCamera::speedFactor_},
    {"ob_sl_factor", &ObserverCamera::slowdownFactor_},
};

void ObserverCamera::registerCameraCommands()
{
    commands_.emplace(static_cast<CommandHandler&>(*this));
    for (const MotionCommand& motion : kMotionCommands)
        for (const std::string_view edge : {kPressed, kReleased})
            commands_->bind(std::string(motion.stem).append(edge));
    for (const TuningCommand& tuning : kTuningCommands)
        commands_->bind(tuning.name);
    commands_->bind(kToggleCollisions);
}

bool ObserverCamera::onCommand(const CommandArgs& args)
{
    const std::string_view name = args.text(0).value_or("");
    // Cut at the last underscore, since stems may hold some themselves: "step_left_down" gives
    // "step_left".
    const std::string_view stem = name.substr(0, name.rfind('_'));
    for (const MotionCommand& motion : kMotionCommands) {
        if (motion.stem != stem)
            continue;
        // Look mode may have changed since the press, so a release clears both bits. If "left" was
        // pressed in look mode and that has ended since, clearing kStepLeft alone would leave
        // kTurnLeft set and the camera turning.
        if (name.ends_with(kPressed))
            setFlag(flags_ & kLookMode ? motion.bitInLookMode : motion.bit, true);
        else
            setFlag(motion.bit | motion.bitInLookMode, false);
    }
    // Without a readable number the value is assigned to itself and stays as it is.
    for (const TuningCommand& tuning : kTuningCommands)
        if (tuning.name == name)
            this->*tuning.value = args.floatArg(1).value_or(this->*tuning.value);
    if (name == kToggleCollisions)
        collisions_ = !collisions_;
    return true;
}

// Runs for presses and releases alike, look mode included, so letting go of a key also ends a
// flight and lets a followed train go.
void ObserverCamera::setFlag(unsigned bits, bool on)
{
    flags_ = on ? flags_ | bits : flags_ & ~bits;
    flight_.cancel();
    RailNetwork::instance().followTrain(nullptr);
}

// The momentum is left alone, so the camera still glides to rest; a followed train stays followed.
void ObserverCamera::stop()
{
    flight_.cancel();
    flags_ = 0;
    wheelDownTimer_ = wheelUpTimer_ = 0;
    rotateDrag_ = panDrag_ = std::nullopt;
}

void ObserverCamera::onEvent(const HostEvent& event)
{
    switch (event.type) {
    case HostEventType::KeyDown:
        return onKeyDown(event.key());
    case HostEventType::KeyUp:
        return onKeyUp(event.key());
    case HostEventType::MouseMove:
    case HostEventType::MouseDrag:
        return onMouseMove();
    case HostEventType::MouseWheel:
        return onWheel(event.wheel());
    case HostEventType::StopMotion:
        return stop();
    default:
        return;
    }
}

// Over the train table, the right button is the table's.
void ObserverCamera::onKeyDown(Key key)
{
    if (key != Key::MouseMiddle && hud_.isMouseOverTrainTable())
        return;

    if (isControlKey(key)) {
        ctrlHeld_ = true;
    } else if (key == Key::MouseMiddle || (key == Key::MouseRight && ctrlHeld_)) {
        // Ending the other drag first keeps activeDrag's rule of one at most. While a train is
        // followed startDrag declines, and then no drag is left.
        panDrag_.reset();
        startDrag(rotateDrag_);
    } else if (key == Key::MouseRight) {
        rotateDrag_.reset();
        startDrag(panDrag_);
    }
}

// The release of either button ends whichever drag is on, even if the other button began it.
void ObserverCamera::onKeyUp(Key key)
{
    if (isControlKey(key))
        ctrlHeld_ = false;
    else if (key == Key::MouseRight || key == Key::MouseMiddle)
        rotateDrag_ = panDrag_ = std::nullopt;
}

void ObserverCamera::startDrag(std::optional<DragState>& drag) const
{
    if (!RailNetwork::instance().followedTrain())
        drag = {.startMouse = hostEngine().pointer().mousePosition(), .startPosition = pose_.position};
}

void ObserverCamera::onMouseMove()
{
    DragState* drag = activeDrag();
    if (!drag)
        return;
    PointerControl& pointer = hostEngine().pointer();
    // The pointer goes back to its start after each move, so the difference is this move alone:
    // from 400 to 410 and, once reset, to 397 adds 10 and then -3, in all 7. Without the reset,
    // earlier distance would count again.
    drag->accumulated += pointer.mousePosition() - drag->startMouse;
    pointer.setMousePosition(drag->startMouse);
}

void ObserverCamera::onWheel(float notches)
{
    // With no train followed, a zero would reach the last branch and cancel a pending push
    // downwards.
    if (notches == 0)
        return;

    if (RailNetwork& network = RailNetwork::instance(); network.followedTrain()) {
        network.followNextTrain(notches < 0);
    } else if (notches > 0) {
        // One notch gives 2 seconds, far more than a step's 1/60, and takeWheelTurn spends the
        // whole timer on one push. Clearing the other timer lets the latest direction win.
        wheelDownTimer_ += notches * kWheelSecondsPerNotch;
        wheelUpTimer_ = 0;
    } else {
        wheelUpTimer_ -= notches * kWheelSecondsPerNotch;
        wheelDownTimer_ = 0;
    }
}

} // namespace ferrovane
