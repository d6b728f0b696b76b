#pragma once

#include "host/keys.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ferrovane {

class HostDisplay;
class HostEngine;
class HostSound;

enum class LogKind : int {
    Message = 1, ///< carries its own prefix: "I/TKV ", "W/TKV " or "E/TKV "
    SoundDebug = 0x401,
    DataError = 0x10105,
    TrackWarning = 0x10201,
    FileError = 0x10205,
    Deinit = 0x10401,
    KeyRebound = 0x20105,
    Init = 0x10010401,
};

class HostLog {
public:
    /// One whole line, without its end.
    virtual void write(LogKind kind, std::string_view line) = 0;

protected:
    ~HostLog() = default;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

/// The window as it is.
struct WindowState {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool fullScreen = false;
};

class HostGraphics {
public:
    static constexpr unsigned kBasicCapability = 1;
    static constexpr unsigned kFullCapability = 2;

    /// Fills as much of the buffer as it can, and answers how many modes there are.
    virtual int displayModes(std::span<DisplayMode> buffer) = 0;
    /// In pixels. For a missing texture both stay as they were.
    virtual void textureSize(std::string_view name, unsigned& width, unsigned& height) = 0;
    virtual unsigned capabilities() const = 0;
    /// The mode that the window is in. An option of the engine's own may have opened it otherwise than asked.
    virtual WindowState currentWindow() const = 0;

protected:
    ~HostGraphics() = default;
};

struct KeyboardState {
    /// By key code: 1 while the key is down.
    std::array<std::uint8_t, kKeyCount> keys{};
    int downCount = 0;
};

class HostInput {
public:
    virtual float mouseSensitivity() const = 0;
    virtual void setMouseSensitivity(float sensitivity) = 0;
    /// The name that the player is shown.
    virtual std::u16string keyName(Key key) const = 0;
    /// Whether typing makes characters.
    virtual void setTextInput(bool on) = 0;
    /// As of the raw key event that is being delivered.
    virtual const KeyboardState& keyboardState() const = 0;

protected:
    ~HostInput() = default;
};

class HostClock {
public:
    /// In seconds.
    virtual double now() const = 0;

protected:
    ~HostClock() = default;
};

class HostTimer {
public:
    /// In seconds; the same all through a frame.
    virtual double now() const = 0;
    /// The length of the last frame, in seconds.
    virtual float frameTime() const = 0;

protected:
    ~HostTimer() = default;
};

/// The engine as the module sees it. Every call, either way, is made on the host's one thread.
class Host {
public:
    virtual HostLog& log() = 0;
    virtual HostEngine& engine() = 0;
    virtual HostGraphics& graphics() = 0;
    virtual HostInput& input() = 0;
    virtual HostSound& sound() = 0;
    virtual HostDisplay& display() = 0;
    /// When false, the module leaves out its sound set-up, the camera demo and the tutorial.
    virtual bool gameFeatures() const = 0;
    /// Names the table of UI strings, such as "en".
    virtual std::string_view languageCode() const = 0;
    virtual HostClock& clock() = 0;
    virtual HostTimer& timer() = 0;

protected:
    ~Host() = default;
};

} // namespace ferrovane
