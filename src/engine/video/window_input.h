#pragma once

#include "engine/services/devices.h"
#include "host/keys.h"

#include <SDL_events.h>

namespace ferrovane::engine {

class Engine;

/// Where in the window the picture lies: as large as fits, in the mode's shape.
SDL_Rect pictureArea(SDL_Window* window, const WindowMode& mode);

/// The key that prints that sign; failing that, the one at that place on a US keyboard; else Key::Error.
Key keyOf(const SDL_Keysym& key);

/// Hands a window's events to the engine's Input.
///
/// To drag the camera, the module puts the pointer back after every move while a button is held. The
/// system's pointer is not warped each time, which would race with the moves still on their way. It roams
/// unseen, only its steps count, and it is put back when the last button is released.
class WindowInput {
public:
    WindowInput(Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {}

    void poll();
    /// In UI units.
    void warpPointer(Vec2 position);
    /// Whether the system's pointer has parted from the game's.
    bool isDragging() const { return isDragging_; }

private:
    void handle(const SDL_Event& event);
    void handleButton(const SDL_MouseButtonEvent& event);
    void move(SDL_Point pixel);
    void keepRoomToDrag();
    void endDrag();
    void warpSystemPointer(Vec2 position);
    Vec2 toUiUnits(SDL_Point pixel) const;

    Engine& engine_;
    SDL_Window* window_;
    /// Where the system's pointer was last seen, in UI units; nothing after a warp.
    std::optional<Vec2> lastSeen_;
    std::uint32_t heldButtons_ = 0;
    bool isDragging_ = false;
};

} // namespace ferrovane::engine
