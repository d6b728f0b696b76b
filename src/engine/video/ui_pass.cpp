/*
 * Gathers a frame's UI into one list of vertices and one of indices, then uploads and draws them
 * in a single pass. begin sets the size and empties the lists, addLayer and addPicture append to
 * them, and draw walks the batches in the order they were added. No depth test is made, so
 * whatever is added later covers what came before. Positions pass through pixels counted from the
 * top left on their way to clip space, which lets text be snapped to whole pixels.
 */
#include "engine/video/ui_pass.h"

#include "engine/services/pointer.h"
#include "engine/video/geometry_cache.h"
#include "engine/video/shaders.h"
#include "engine/video/texture_cache.h"

namespace ferrovane::engine {
namespace {

// These are bits that together index samplers_: a texture that repeats both ways uses sampler 3.
constexpr std::size_t kClamped = 0;
constexpr std::size_t kRepeatsAcross = 1;
constexpr std::size_t kRepeatsDown = 2;
/// Keeps a texture's sharpest mipmap until it is shown at half its size.
constexpr float kMipmapBias = -0.5f;

/// One dark copy of a light text, which keeps it readable over grass, snow and fog.
struct RimCopy {
    Vec2 offset;
    float opacity = 0;
};
constexpr RimCopy kRim[] = {
    {{-1, 0}, 0.3f}, {{0, -1}, 0.3f}, {{1, 0}, 0.4f}, {{0, 1}, 0.4f}, {{1, 1}, 0.55f}};
constexpr float kDarkestRimmedText = 0.55f;
/// The rim is one pixel wide for each this many of the picture's height.
constexpr float kPixelsPerRim = 900;

/// A texture that fits its quad is clamped whatever its material says, or its far edge would bleed in.
std::size_t samplerFor(const Surface& surface)
{
    // Coordinates beyond 1 in any vertex are what call for repeating: a quad that runs to 3 across
    // and 1 down gets sampler 1.
    std::size_t sampler = kClamped;
    if (surface.texture->wrap == TextureWrap::Repeat)
        for (const Vec2 point : surface.geometry->vertices().texCoords)
            sampler |= (point.x > 1 ? kRepeatsAcross : 0) | (point.y > 1 ? kRepeatsDown : 0);
    return sampler;
}

float depthOf(const Surface& surface)
{
    // The whole surface is sorted by the depth of its box's centre, bounded to finite floats.
    const float z = transformPoint(*surface.world, surface.geometry->box().centre()).z;
    return clampFloat(z, -FLT_MAX, FLT_MAX);
}

} // namespace

UiPass::UiPass(TextureCache& textures) : textures_(textures), program_(kUiShader)
{
    for (std::size_t i = 0; i < samplers_.size(); ++i) {
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S,
                            i & kRepeatsAcross ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, i & kRepeatsDown ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        // At half size the level of detail is log2(2) = 1. The bias brings it to 0.5, up to which
        // the nearest level is still the sharpest.
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameterf(samplers_[i], GL_TEXTURE_LOD_BIAS, kMipmapBias);
    }
}

void UiPass::begin(DisplayState size)
{
    // Must be set before anything is added, since addTriangles scales by it at once.
    size_ = {static_cast<float>(size.width), static_cast<float>(size.height)};
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiPass::addLayer(Node& root, double time)
{
    // Holds one layer at a time, so the sort never mixes a layer with those behind it.
    surfaces_.clear();
    root.forEachShown([&](const Node& node) {
        forEachDrawnSubset(node, [&](const Subset& subset) { surfaces_.emplace_back(node, subset, time); });
    });
    // The greatest z goes first and ends up at the back. Surfaces of equal depth keep the order in
    // which the tree gave them.
    std::ranges::stable_sort(surfaces_, std::greater{}, depthOf);
    for (const Surface& surface : surfaces_)
        if (surface.colour.alpha > 0)
            addSurface(surface);
}

void UiPass::addPicture(int texture, Vec2 corner, Vec2 size)
{
    static const Vertices kSquare{.positions = {{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}},
                                  .texCoords = {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                                  .indices = {0, 1, 2, 0, 2, 3}};
    // Stretches the unit square: with corner (100, 50) and size (200, 80), its point (1, 1) lands
    // on pixel (300, 130).
    addTriangles(kSquare, makeBasisMatrix({size.x, 0, 0}, {0, size.y, 0}, {}, {corner.x, corner.y, 0}),
                 kWhite);
    endBatch(texture, kClamped);
}

void UiPass::addSurface(const Surface& surface)
{
    // The module moves its quads half a pixel up and left; this moves them back.
    const Vec3 centre{size_.x / 2 + 0.5f, size_.y / 2 + 0.5f, 0};
    // World first, then pixels. The origin lies in the middle of the picture, at (800.5, 450.5)
    // for 1600 by 900, and y is negated because pixels count downwards.
    const Matrix4 toPixels = *surface.world * makeBasisMatrix({size_.x / kUiSize.x, 0, 0},
                                                              {0, -size_.y / kUiSize.y, 0}, {}, centre);

    if (surface.effect == Effect::Text)
        addText(surface, toPixels);
    else
        addTriangles(surface.geometry->vertices(), toPixels, surface.colour);
    endBatch(surface.texture->id, samplerFor(surface));
}

void UiPass::addText(const Surface& text, Matrix4 toPixels)
{
    // Glyphs are sharp only on whole pixels, wherever their window has slid to.
    const Vertices& glyphs = text.geometry->vertices();
    const Vec3 corner = transformPoint(toPixels, text.geometry->box().min.xyz());
    // The step to the nearest whole pixel, with the tipping point at .49 and not .5. A corner
    // meant to lie on a half that comes out as 10.4999 thus still goes to 11, as 10.5 does.
    const auto toWholePixel = [](float x) { return std::floor(x + 0.51f) - x; };
    // Multiplied on the right, so the shift happens after the scaling and is in pixels.
    toPixels = toPixels * makeTranslation({toWholePixel(corner.x), toWholePixel(corner.y), 0});

    if (brightnessOf(text.colour) > kDarkestRimmedText) {
        // Never thinner than a pixel: 1 at a height of 1080, 2 at 1440.
        const float width = std::max(1.0f, std::round(size_.y / kPixelsPerRim));
        // The rim goes in before the text, which then covers it. It takes the text's alpha, so
        // both fade together.
        for (const auto [offset, opacity] : kRim)
            addTriangles(glyphs, toPixels * makeTranslation({offset.x * width, offset.y * width, 0}),
                         Colour32{0, 0, 0, text.colour.alpha}.scale(opacity));
    }
    addTriangles(glyphs, toPixels, text.colour);
}

void UiPass::addTriangles(const Vertices& source, const Matrix4& toPixels, Colour32 colour)
{
    if (!isFinite(toPixels))
        return;
    // The count of vertices is read before the new ones are added, so that the indices start at
    // the first of them.
    appendSoundTriangles(source, vertices_.size(), indices_);
    for (std::size_t i = 0; i < source.positions.size(); ++i) {
        gl::Vertex& vertex = vertices_.emplace_back(vertexAt(source, i));
        const Vec3 pixel = transformPoint(toPixels, vertex.position);
        // From pixels to clip space: in a width of 1600, 0 becomes -1 and 800 becomes 0. The y
        // axis is turned over, as it points up there.
        vertex.position = {2 * pixel.x / size_.x - 1, 1 - 2 * pixel.y / size_.y, 0};
        vertex.colour = colour;
    }
}

void UiPass::endBatch(int texture, std::size_t sampler)
{
    // Only the last batch can grow. Joining an earlier one would draw these triangles too soon and
    // change what covers what.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().sampler != sampler)
        batches_.push_back({texture, sampler});
    batches_.back().indexEnd = indices_.size();
}

void UiPass::draw()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(program_);
    triangles_.upload(vertices_, indices_, GL_STREAM_DRAW);

    // A batch stores only its end; it begins where the one before it ended.
    std::size_t first = 0;
    for (const Batch& batch : batches_) {
        textures_.bind(batch.texture);
        glBindSampler(0, samplers_[batch.sampler]);
        triangles_.draw(first, batch.indexEnd - first);
        first = batch.indexEnd;
    }
}

} // namespace ferrovane::engine
