#pragma once

#include "engine/video/texture_cache.h"
#include "engine/video/ui_pass.h"
#include "engine/video/world_pass.h"

namespace ferrovane::engine {

class Engine;

/// Draws the engine's three layers in the current OpenGL context.
class Renderer {
public:
    Renderer(Engine& engine, const PictureSettings& settings);

    /// Draws a picture of that size, and the cursor in it if asked to.
    const gl::Canvas& draw(DisplayState size, bool withCursor = false);
    /// Draws one and reads it back.
    Image capture(DisplayState size);

private:
    void resize(DisplayState size);
    void drawWorld();
    void drawUi(bool withCursor);

    Engine& engine_;
    TextureCache textures_;
    WorldPass world_;
    UiPass ui_;
    std::optional<gl::Canvas> canvas_;
    /// A graphics card draws the world here, with smoothed edges.
    std::optional<gl::Canvas> multisampled_;
};

/// Answers what went wrong, if anything.
std::optional<std::string> writePng(const Image& image, const std::string& path);

} // namespace ferrovane::engine
