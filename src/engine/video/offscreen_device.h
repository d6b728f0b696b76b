#pragma once

#include "engine/services/display.h"
#include "engine/services/textures.h"
#include "engine/video/settings.h"

#include <memory>

namespace ferrovane::engine {

class Engine;

/// The picture of a run without a window. It touches OpenGL only when it is first asked for a picture.
class OffscreenDevice final : public VideoDevice {
public:
    /// Plugs itself into the engine, for as long as it lives.
    explicit OffscreenDevice(Engine& engine);
    ~OffscreenDevice() override;

    /// Draws the scene as it is now. Throws when there is no OpenGL.
    Image capture();

    DisplayState desktopSize() const override { return kDesktopWithoutScreen; }
    unsigned capabilities() const override { return kAllCapabilities; }
    void setMode(const WindowMode& /*mode*/) override {}
    void setVsync(bool /*on*/) override {}
    DisplayState pictureSize() const override;
    void pollInput() override {}
    void warpPointer(Vec2 /*position*/) override {}
    void render() override {}
    std::optional<std::string> screenshot(const std::string& path) override;

private:
    struct Graphics;

    Engine& engine_;
    PictureSettings settings_;
    std::unique_ptr<Graphics> graphics_;
};

} // namespace ferrovane::engine
