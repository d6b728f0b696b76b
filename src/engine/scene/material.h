#pragma once

#include "host/material.h"

#include <map>
#include <memory>
#include <optional>

namespace ferrovane::engine {

class Registry;

class Param final : public MaterialParam {
public:
    explicit Param(ResourceNames& names) : names_(&names) {}

    using MaterialParam::setValue;
    void copyFrom(const MaterialParam& other) override { *this = static_cast<const Param&>(other); }
    void setFlag(bool on) override { flag_ = on; }
    void setValue(int value) override { value_ = value; }
    void setTexture(std::string_view name, TextureKind kind, TextureWrap wrap) override;
    void setTextureRecord(const TextureRecord& record) override { texture_ = record; }
    void setColour(Colour32 colour) override;
    void animateColour(Colour32 colour, ColourAnimation mode, const std::array<float, 4>& shape) override;
    Colour32 colour() const override { return colour_; }
    const TextureRecord& textureRecord() const override { return texture_; }

    /// True until cleared.
    bool flag() const { return flag_; }
    int value() const { return value_; }
    /// The colour as it shows at that moment of the engine's time.
    Colour32 colourAt(double time) const;

private:
    ResourceNames* names_;
    bool flag_ = true;
    int value_ = 0;
    Colour32 colour_ = kWhite;
    std::optional<std::array<float, 4>> pulse_;
    TextureRecord texture_;
};

enum class Effect {
    Scenery,      ///< a package's: texture times vertex colour times colour
    FlatColour,   ///< "cdiffuse"
    VertexColour, ///< "vcolor_diffuse": texture times vertex colour
    Picture,      ///< "ui_diffuse" and "icon2": texture times colour
    Text,         ///< "text": glyphs times colour
    Caret,        ///< the shader "ui/eb_cursor": a blinking bar
};

class MaterialObject final : public Material, public std::enable_shared_from_this<MaterialObject> {
public:
    MaterialObject(Registry& registry, ResourceNames& names) : registry_(registry), unset_(names) {}

    void setShader(std::string_view name) override { shader_ = name; }
    void refresh() override;
    void setEffect(std::string_view name) override;
    const Param& constParam(MaterialSlot slot) const override;
    Param& param(MaterialSlot slot) override;
    Material* clone(ObjectLayer layer) const override;

    Effect effect() const { return effect_; }

    /// Only a package's solid surfaces are drawn from one side.
    bool cullsBackFaces = false;

private:
    Registry& registry_;
    Effect effect_ = Effect::Scenery;
    std::string shader_;
    Param unset_;
    std::map<MaterialSlot, Param> params_;
};

} // namespace ferrovane::engine
