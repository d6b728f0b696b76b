#pragma once

#include "base/colour.h"
#include "host/object.h"

#include <array>
#include <string>
#include <string_view>

namespace ferrovane {

/// A material's parameters.
enum class MaterialSlot : int {
    Pass = 2,        ///< value: a RenderPass
    Culling = 3,     ///< value
    AlphaTest = 4,   ///< flag
    DepthWrite = 5,  ///< flag, on unless cleared
    DepthTest = 6,   ///< flag, on unless cleared
    Fog = 7,         ///< flag, on unless cleared
    Blending = 8,    ///< value: a BlendMode
    Lighting = 9,    ///< flag, on unless cleared
    Colour = 13,     ///< colour, white unless set; multiplies the texture
    Texture = 20,    ///< texture
    SkyTexture = 25, ///< texture
    Font = 30,       ///< texture, named after the font
    ScreenSpace = 44 ///< flag
};

enum class RenderPass : int { Opaque = 0, Blended = 2 };
enum class BlendMode : int { Opaque = 1, Alpha = 3, Additive = 4 };
enum class TextureKind : int { Font = 1, Picture = 4 };
enum class TextureWrap : int { Repeat = 0, Clamp = 1 };
enum class ColourAnimation : int { Pulse = 3 };

/// The value of a texture parameter. The module copies it whole and changes only the id.
struct TextureRecord {
    /// The texture's ResourceNames id; 0 for none.
    int id = 0;
    TextureKind kind = TextureKind::Picture;
    TextureWrap wrap = TextureWrap::Repeat;
    std::array<std::uint8_t, 34> reserved{};
    bool isSky = false;
    std::array<std::uint8_t, 5> padding{};
};
static_assert(sizeof(TextureRecord) == 52);

class MaterialParam {
public:
    virtual void copyFrom(const MaterialParam& other) = 0;
    virtual void setFlag(bool on) = 0;
    virtual void setValue(int value) = 0;
    virtual void setTexture(std::string_view name, TextureKind kind, TextureWrap wrap) = 0;
    virtual void setTextureRecord(const TextureRecord& record) = 0;
    /// Also ends an animation of the colour.
    virtual void setColour(Colour32 colour) = 0;
    /// A pulse scales the colour by shape[0] + shape[1] * sin(2 pi * shape[2] * the host's time).
    virtual void animateColour(Colour32 colour, ColourAnimation mode, const std::array<float, 4>& shape) = 0;
    virtual Colour32 colour() const = 0;
    virtual const TextureRecord& textureRecord() const = 0;

    void setValue(RenderPass pass) { setValue(static_cast<int>(pass)); }
    void setValue(BlendMode mode) { setValue(static_cast<int>(mode)); }

protected:
    ~MaterialParam() = default;
};

class Material : public RegistryObject {
public:
    static constexpr ClassId kClassId = ClassId::Material;

    /// Names a ready-made material, which refresh then loads.
    virtual void setShader(std::string_view name) = 0;
    virtual void refresh() = 0;
    /// "cdiffuse", "vcolor_diffuse", "ui_diffuse", "icon2" or "text".
    virtual void setEffect(std::string_view name) = 0;
    virtual const MaterialParam& constParam(MaterialSlot slot) const = 0;
    virtual MaterialParam& param(MaterialSlot slot) = 0;
    /// A new material of the registry's, with this one's values.
    virtual Material* clone(ObjectLayer layer) const = 0;
};

/// Gives the names of textures and fonts their ids.
class ResourceNames {
public:
    /// Every name has an id, whether or not its resource exists.
    virtual int idOf(std::string_view name) = 0;
    /// Empty for an id that was never given out.
    virtual const std::string& nameOf(int id) const = 0;

protected:
    ~ResourceNames() = default;
};

} // namespace ferrovane
