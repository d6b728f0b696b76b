/*
 * Keeps a material's parameters by slot and chooses the effect it is drawn with. A slot comes into
 * being when it is first asked for through param, while constParam answers for a missing one with
 * shared defaults. The effect follows from a known effect name or, in refresh, from the shader
 * name.
 */
#include "engine/scene/material.h"

#include "engine/scene/registry.h"

#include <utility>

namespace ferrovane::engine {

void Param::setTexture(std::string_view name, TextureKind kind, TextureWrap wrap)
{
    texture_ = {.id = names_->idOf(name), .kind = kind, .wrap = wrap};
}

void Param::setColour(Colour32 colour)
{
    colour_ = colour;
    // A plain colour ends any pulse, which colourAt would otherwise go on applying.
    pulse_.reset();
}

void Param::animateColour(Colour32 colour, ColourAnimation /*mode*/, const std::array<float, 4>& shape)
{
    colour_ = colour;
    pulse_ = shape;
}

Colour32 Param::colourAt(double time) const
{
    if (!pulse_)
        return colour_;
    const auto [middle, swing, frequency, unused] = *pulse_;
    // With middle 0.5, swing 0.5 and frequency 1, the factor is 1 at time 0.25 and 0 at time 0.75.
    Colour32 shown = colour_.scale(middle + swing * static_cast<float>(std::sin(2 * kPi * frequency * time)));
    // Only the colour pulses; the opacity stays as it was set.
    shown.alpha = colour_.alpha;
    return shown;
}

void MaterialObject::refresh()
{
    // Reads the stored shader name, so setShader has to come before this call.
    if (shader_ != "ui/eb_cursor")
        return;
    effect_ = Effect::Caret;
    param(MaterialSlot::Pass).setValue(RenderPass::Blended);
    param(MaterialSlot::Blending).setValue(BlendMode::Alpha);
    param(MaterialSlot::Lighting).setFlag(false);
    param(MaterialSlot::DepthTest).setFlag(false);
}

void MaterialObject::setEffect(std::string_view name)
{
    static constexpr std::pair<std::string_view, Effect> kEffects[] = {
        {"cdiffuse", Effect::FlatColour}, {"vcolor_diffuse", Effect::VertexColour},
        {"ui_diffuse", Effect::Picture},  {"icon2", Effect::Picture},
        {"text", Effect::Text},
    };
    // An unknown name leaves the effect as it was.
    for (const auto& [known, effect] : kEffects)
        if (known == name)
            effect_ = effect;
}

const Param& MaterialObject::constParam(MaterialSlot slot) const
{
    const auto found = params_.find(slot);
    return found != params_.end() ? found->second : unset_;
}

Param& MaterialObject::param(MaterialSlot slot)
{
    // A new slot starts as a copy of the defaults, and an existing one is left alone. The map
    // keeps references valid while slots are added.
    return params_.try_emplace(slot, unset_).first->second;
}

Material* MaterialObject::clone(ObjectLayer layer) const
{
    auto* copy = registry_.create<MaterialObject>(layer);
    // When the registry creates nothing, the caller gets null.
    if (copy) {
        copy->cullsBackFaces = cullsBackFaces;
        copy->effect_ = effect_;
        copy->shader_ = shader_;
        copy->params_ = params_;
    }
    return copy;
}

} // namespace ferrovane::engine
