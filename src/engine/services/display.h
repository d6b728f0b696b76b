#pragma once

#include "engine/services/devices.h"
#include "host/engine.h"

namespace ferrovane::engine {

class Arguments;
class Console;
class Log;
class Textures;

// What a run without a screen claims to have.
inline constexpr DisplayState kDesktopWithoutScreen{1920, 1200};
inline constexpr unsigned kAllCapabilities = HostGraphics::kBasicCapability | HostGraphics::kFullCapability;

/// The display's modes and state, and the commands "wnd_open", "wnd_resize" and "vsync".
/// Without a device it keeps the mode all the same, and claims every capability.
class Display final : public HostGraphics, public HostDisplay, public RenderControl {
public:
    /// `firstSize` overrides the first window's size and makes it windowed.
    Display(Console& console, Textures& textures, Log& log, std::optional<DisplayState> firstSize);

    void setDevice(VideoDevice* device) { device_ = device; }
    VideoDevice* device() const { return device_; }
    /// Takes note of the picture's size, which the player may have changed.
    void refresh();

    const WindowMode& mode() const { return mode_; }
    float aspect() const { return static_cast<float>(state_.width) / static_cast<float>(state_.height); }

    int displayModes(std::span<DisplayMode> buffer) override;
    void textureSize(std::string_view name, unsigned& width, unsigned& height) override;
    unsigned capabilities() const override;
    WindowState currentWindow() const override;
    const DisplayState& state() const override { return state_; }

    // The renderer needs neither.
    void setState(int /*state*/) override {}
    void setFrameParams(const Matrix4& /*matrix*/, float /*range*/, int /*first*/, int /*second*/) override {}

private:
    /// Reads a width, a height, a depth and "true" or "false" for full screen, from that argument on.
    void changeMode(const Arguments& arguments, int first);

    Textures& textures_;
    Log& log_;
    VideoDevice* device_ = nullptr;
    std::optional<DisplayState> firstSize_;
    WindowMode mode_;
    DisplayState state_{mode_.width, mode_.height};
};

/// Whether a window of that size can be asked for.
bool isPossibleWindowSize(DisplayState size);

} // namespace ferrovane::engine
