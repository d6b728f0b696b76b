/*
 * Takes pictures for an engine that has no window, and is its display's device from construction
 * to destruction. The first capture() builds a hidden GL window and a renderer, which later ones
 * reuse.
 */
#include "engine/video/offscreen_device.h"

#include "engine/services/engine.h"
#include "engine/video/gl_window.h"
#include "engine/video/renderer.h"

namespace ferrovane::engine {

struct OffscreenDevice::Graphics {
    Graphics(Engine& engine, const PictureSettings& settings) : renderer(engine, settings) {}

    // Must stay ahead of the renderer, whose constructor already calls OpenGL.
    GlWindow window{GlWindow::Place::Offscreen};
    Renderer renderer;
};

OffscreenDevice::OffscreenDevice(Engine& engine) : engine_(engine), settings_(engine.console())
{
    engine_.display().setDevice(this);
}

OffscreenDevice::~OffscreenDevice()
{
    engine_.display().setDevice(nullptr);
}

Image OffscreenDevice::capture()
{
    // If building throws, graphics_ stays empty and the next capture tries again.
    if (!graphics_)
        graphics_ = std::make_unique<Graphics>(engine_, settings_);
    return graphics_->renderer.capture(pictureSize());
}

DisplayState OffscreenDevice::pictureSize() const
{
    const WindowMode& mode = engine_.display().mode();
    return {mode.width, mode.height};
}

std::optional<std::string> OffscreenDevice::screenshot(const std::string& path)
{
    try {
        return writePng(capture(), path);
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
}

} // namespace ferrovane::engine
