#pragma once

#include "host/events.h"

namespace ferrovane {

class Hud;
class ObserverCamera;
class Train;

/// The player's hand in a level: what a click does, and the cursor that says so beforehand.
/// Dragging and the wheel are the camera's own business.
class GameInput {
public:
    GameInput(ObserverCamera& camera, Hud& hud) : camera_(camera), hud_(hud) {}

    void onEvent(const HostEvent& event);
    /// Once a frame. It looks under the pointer only a few times a second.
    void updateCursor(float dt);

private:
    void click(Key button);
    void clickCell(Key button, Train& train);
    void clickScene();

    ObserverCamera& camera_;
    Hud& hud_;
    float cursorTimer_ = 0;
    // Readings of the host's timer.
    double middleDownTime_ = 0;
    double lastUnhandledClickTime_ = 0;
};

} // namespace ferrovane
