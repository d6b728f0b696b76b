#pragma once

#include "engine/video/gl.h"
#include "engine/video/surface.h"

#include <vector>

namespace ferrovane::engine {

class TextureCache;

/// Draws the UI's many small quads from one buffer, which it fills afresh every frame.
class UiPass {
public:
    explicit UiPass(TextureCache& textures);

    /// Starts a picture of that size in pixels.
    void begin(DisplayState size);
    /// Adds a layer in front of what is there.
    void addLayer(Node& root, double time);
    /// Adds a texture, stretched over a rectangle in pixels from the top left.
    void addPicture(int texture, Vec2 corner, Vec2 size);
    void draw();

private:
    /// Triangles in a row that are drawn alike.
    struct Batch {
        int texture = 0;
        std::size_t sampler = 0;
        std::size_t indexEnd = 0;
    };

    void addSurface(const Surface& surface);
    void addText(const Surface& text, Matrix4 toPixels);
    void addTriangles(const Vertices& source, const Matrix4& toPixels, Colour32 colour);
    void endBatch(int texture, std::size_t sampler);

    TextureCache& textures_;
    gl::Program program_;
    /// Bit 0 of the index repeats the texture across, bit 1 downwards.
    std::array<gl::Sampler, 4> samplers_;
    gl::Triangles triangles_;

    Vec2 size_;
    std::vector<Surface> surfaces_;
    std::vector<gl::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
};

} // namespace ferrovane::engine
