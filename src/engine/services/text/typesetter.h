#pragma once

#include "engine/services/text/glyph_atlas.h"
#include "host/ui.h"

namespace ferrovane::engine {

class Log;
class MeshObject;
class Scene;
struct PlacedGlyph;
struct Vertices;

/// Turns texts into meshes of one quad a glyph, rasterised for the picture's pixels and lying exactly on
/// them. Like all the UI's quads they come half a pixel up and to the left.
class Typesetter final : public TextRenderer {
public:
    /// The made texture that holds every glyph. buildText puts it in the material's font slot.
    static constexpr std::string_view kGlyphTexture = "<glyphs>";

    Typesetter(Scene& scene, const HostDisplay& display, Textures& textures, Log& log);

    void buildText(const TextDesc& desc, Mesh& mesh, Material* material) override;
    float caretX(const TextDesc& desc, int index) override;
    float pixelScaleX() const override;
    float pixelScaleY() const override;
    Vec2 measure(const TextDesc& desc) override;

    struct ShownText {
        /// As UTF-8, on one line.
        std::string text;
        /// In UI units, from the picture's top left.
        Vec2 middle;
    };

    /// The texts of the UI that are unmasked and at least partly within the picture, in tree order.
    std::vector<ShownText> textsOnScreen();

private:
    struct BuiltText {
        ObjectHandle mesh;
        TextDesc desc;
    };

    const Font* fontOf(const TextDesc& desc);
    /// False when the atlas had no room for some glyph, which is then left out.
    bool fill(MeshObject& mesh, const TextDesc& desc);
    bool addGlyph(Vertices& vertices, const Font& font, float fontSize, const PlacedGlyph& placed);
    void startAtlasAfresh();
    void forgetDeletedTexts();

    Scene& scene_;
    const HostDisplay& display_;
    Textures& textures_;
    Log& log_;
    FontLibrary fonts_;
    std::optional<GlyphAtlas> atlas_;
    bool reportedNoFont_ = false;
    /// By the mesh's creation number, which unlike its handle is never given out again.
    std::map<std::uint64_t, BuiltText> texts_;
    std::size_t textsAfterSweep_ = 0;
};

} // namespace ferrovane::engine
