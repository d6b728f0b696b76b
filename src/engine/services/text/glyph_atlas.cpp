/*
 * Packs glyphs into one square texture, left to right in rows as high as their tallest glyph, and
 * remembers each cell by its key. Cells are neither moved nor freed, so room comes back only with
 * a new atlas.
 */
#include "engine/services/text/glyph_atlas.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

/// Clear pixels before and above each glyph, so that filtering never reaches a neighbour.
constexpr int kGap = 1;
constexpr Colour32 kClear{255, 255, 255, 0};

} // namespace

GlyphAtlas::GlyphAtlas(MadeTexture& texture, int side) : texture_(texture), side_(side)
{
    texture.image = {side, side, std::vector(static_cast<std::size_t>(side) * side, kClear)};
    ++texture.revision;
}

const GlyphCell* GlyphAtlas::find(const GlyphKey& key)
{
    if (const auto known = cells_.find(key); known != cells_.end())
        return &known->second;

    const GlyphBitmap bitmap = key.font->rasterise(key.glyph, {key.linePixelsX, key.linePixelsY}, key.shift);
    // On a side of 512, a row that ends at 500 has no room for a width of 11, as 500 + 1 + 11
    // reaches the side.
    if (rowEnd_ + kGap + bitmap.width >= side_) {
        rowTop_ += rowHeight_;
        rowHeight_ = rowEnd_ = 0;
    }
    const GlyphCell cell{rowEnd_ + kGap, rowTop_ + kGap, bitmap.width,
                         bitmap.height,  bitmap.left,    bitmap.top};
    // A refused glyph is not remembered: asking again rasterises it again.
    if (cell.x + cell.width >= side_ || cell.y + cell.height >= side_)
        return nullptr;

    auto coverage = bitmap.coverage.begin();
    for (int y = cell.y; y < cell.y + cell.height; ++y)
        for (int x = cell.x; x < cell.x + cell.width; ++x)
            texture_.image.pixels[y * side_ + x].alpha = *coverage++;
    ++texture_.revision;
    rowEnd_ = cell.x + cell.width;
    rowHeight_ = std::max(rowHeight_, kGap + cell.height);
    return &cells_.emplace(key, cell).first->second;
}

} // namespace ferrovane::engine
