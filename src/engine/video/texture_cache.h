#pragma once

#include "engine/services/textures.h"
#include "engine/video/gl.h"
#include "host/material.h"

#include <unordered_map>

namespace ferrovane::engine {

/// The graphics card's copies of the textures in use. Their alpha is multiplied in, so that the colour of
/// clear texels never shows at an edge.
class TextureCache {
public:
    TextureCache(Textures& textures, const ResourceNames& names) : textures_(textures), names_(names) {}

    /// Binds the texture with that ResourceNames id: white for 0, a chequer for one that cannot be read.
    void bind(int id);
    /// Once a frame. Frees the textures that have long gone unused.
    void sweep();

private:
    struct Copy {
        gl::Texture texture;
        const MadeTexture* made = nullptr;
        std::uint64_t revision = 0;
        int idleFrames = 0;
    };

    Image read(int id);

    Textures& textures_;
    const ResourceNames& names_;
    std::unordered_map<int, Copy> copies_;
};

/// Multiplies each pixel's colour by its alpha.
void premultiply(Image& image);

} // namespace ferrovane::engine
