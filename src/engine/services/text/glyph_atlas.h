#pragma once

#include "engine/services/text/font.h"
#include "engine/services/textures.h"

namespace ferrovane::engine {

/// One glyph as it is rasterised for one size.
struct GlyphKey {
    const Font* font = nullptr;
    Font::Glyph glyph = 0;
    // A line's height in pixels along each axis.
    float linePixelsX = 0;
    float linePixelsY = 0;
    /// A part of a pixel to the right.
    float shift = 0;

    friend auto operator<=>(const GlyphKey&, const GlyphKey&) = default;
};

/// Where a glyph lies in the atlas; in pixels.
struct GlyphCell {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // From the pen to the top left corner; y points up.
    int left = 0;
    int top = 0;
};

/// A square picture of the glyphs of all fonts and sizes, packed in rows as they are asked for.
/// It is white all over, with the glyphs in its alpha.
class GlyphAtlas {
public:
    /// Wipes the texture and gives it that size.
    GlyphAtlas(MadeTexture& texture, int side);

    /// Null when the glyph is new and there is no room for it.
    const GlyphCell* find(const GlyphKey& key);

    int side() const { return side_; }
    bool isHalfFull() const { return rowTop_ + rowHeight_ > side_ / 2; }

private:
    MadeTexture& texture_;
    int side_;
    std::map<GlyphKey, GlyphCell> cells_;
    int rowTop_ = 0;
    int rowHeight_ = 0;
    int rowEnd_ = 0;
};

} // namespace ferrovane::engine
