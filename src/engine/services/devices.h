#pragma once

#include "base/vector.h"
#include "host/host.h"
#include "host/ui.h"

#include <optional>
#include <vector>

namespace ferrovane::engine {

struct WindowMode {
    std::string title;
    int width = 800;
    int height = 600;
    int bitsPerPixel = 32;
    bool fullScreen = false;
};

/// The window with its picture and its input. It reads what it needs from the engine.
class VideoDevice {
public:
    virtual ~VideoDevice() = default;

    /// The size of the desktop, which no display mode exceeds.
    virtual DisplayState desktopSize() const = 0;
    virtual unsigned capabilities() const = 0;
    /// Opens the window, or changes the open one.
    virtual void setMode(const WindowMode& mode) = 0;
    virtual void setVsync(bool on) = 0;
    /// The size at which the picture is shown, which in full screen is not the mode's.
    virtual DisplayState pictureSize() const = 0;

    /// Hands what the player has done since the last frame to the engine's Input.
    virtual void pollInput() = 0;
    /// Puts the system's pointer there, in UI units, without a move coming back.
    virtual void warpPointer(Vec2 position) = 0;

    virtual void render() = 0;
    /// Writes the picture as a PNG. Answers what went wrong, if anything.
    virtual std::optional<std::string> screenshot(const std::string& path) = 0;
};

/// Makes the engine's voices heard.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Once a frame.
    virtual void mix() = 0;
};

} // namespace ferrovane::engine
