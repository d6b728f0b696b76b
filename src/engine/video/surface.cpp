/*
 * Flattens a subset's material, at a given time, into plain values for drawing. A Surface points
 * at the node's matrix, the geometry and the texture record instead of owning them, so it must not
 * outlive them.
 */
#include "engine/video/surface.h"

namespace ferrovane::engine {
namespace {

constexpr TextureRecord kNoTexture;
constexpr double kCaretPeriod = 1;

const TextureRecord& textureOf(const MaterialObject& material)
{
    if (material.effect() == Effect::FlatColour)
        return kNoTexture;
    if (material.effect() == Effect::Text)
        return material.constParam(MaterialSlot::Font).textureRecord();
    const TextureRecord& sky = material.constParam(MaterialSlot::SkyTexture).textureRecord();
    // A sky texture wins over the ordinary one, and isSky later follows from this choice.
    return sky.isSky ? sky : material.constParam(MaterialSlot::Texture).textureRecord();
}

BlendMode blendingOf(const MaterialObject& material)
{
    const auto mode = static_cast<BlendMode>(material.constParam(MaterialSlot::Blending).value());
    // Any value other than the two blended modes counts as opaque.
    return mode == BlendMode::Alpha || mode == BlendMode::Additive ? mode : BlendMode::Opaque;
}

} // namespace

Surface::Surface(const Node& node, const Subset& subset, double time)
    : world(&node.worldMatrix()), geometry(subset.geometry())
{
    // The subset must have a material; forEachDrawnSubset() passes over those without one.
    const MaterialObject& material = *subset.material();
    effect = material.effect();
    colour = material.constParam(MaterialSlot::Colour).colourAt(time);
    texture = &textureOf(material);
    blending = blendingOf(material);
    isSky = texture->isSky;
    isLit = material.constParam(MaterialSlot::Lighting).flag();
    isFogged = material.constParam(MaterialSlot::Fog).flag();
    isOneSided = material.cullsBackFaces;
    isInBlendedPass =
        material.constParam(MaterialSlot::Pass).value() == static_cast<int>(RenderPass::Blended);
    testsDepth = material.constParam(MaterialSlot::DepthTest).flag();
    // Surfaces of the blended pass do not write depth, whatever their material says, so they
    // cannot hide one another.
    writesDepth = material.constParam(MaterialSlot::DepthWrite).flag() && !isInBlendedPass;

    if (blending == BlendMode::Opaque)
        colour.alpha = 255;
    // Must follow the opaque case, which would set the alpha back to 255. The caret shows at time
    // 3.2 and is hidden at 3.7.
    if (effect == Effect::Caret && std::fmod(time, kCaretPeriod) >= kCaretPeriod / 2)
        colour.alpha = 0;
}

} // namespace ferrovane::engine
