#pragma once

#include "engine/video/draw_list.h"
#include "engine/video/geometry_cache.h"
#include "engine/video/settings.h"
#include "engine/video/shadow_map.h"

#include <optional>

namespace ferrovane::engine {

class TextureCache;

/// Draws the world: shadows, solids, the sky behind them, what is blended, and the lamps.
///
/// Depths run from 1 at the near plane to 0 at infinity. In a floating-point buffer that tells
/// centimetres apart at any distance.
class WorldPass {
public:
    WorldPass(const PictureSettings& settings, TextureCache& textures);

    /// Covers the whole canvas.
    void draw(Node& root, const View& view, double time, const gl::Canvas& canvas);
    /// Once a frame, drawn or not.
    void sweep() { geometry_.sweep(); }

private:
    struct Shader {
        explicit Shader(std::string_view source, std::string_view macros = {});

        gl::Program program;
        GLint model;
        GLint tint;
        GLint traits;
    };

    void setFrameUniforms(const View& view);
    void setSamplers(const TextureSettings& wanted);
    void drawShadows();
    void drawSurface(const Surface& surface);
    void drawSky(const Surface& sky);
    void drawLamps(const View& view);
    GLuint samplerFor(const Surface& surface) const;
    const Shader& shaderFor(const Surface& surface);
    void drawWith(const Shader& shader, const Surface& surface);

    const PictureSettings& settings_;
    TextureCache& textures_;
    bool depthsFromZero_;
    GeometryCache geometry_;
    DrawList list_;
    std::optional<ShadowMap> shadowMap_;

    gl::Buffer frameUniforms_;
    std::array<std::optional<Shader>, 8> surfaceShaders_;
    Shader shadowShader_;
    Shader skyShader_;
    Shader lampShader_;
    std::optional<TextureSettings> samplerSettings_;
    gl::Sampler repeating_;
    gl::Sampler clamping_;
    /// The sky and particles face the camera and fill many pixels: the costly filters would be wasted.
    gl::Sampler facing_;
    gl::Triangles lampQuads_;
};

} // namespace ferrovane::engine
