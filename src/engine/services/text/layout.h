#pragma once

#include "engine/services/text/font.h"
#include "host/ui.h"

namespace ferrovane::engine {

struct PlacedGlyph {
    Font::Glyph glyph = 0;
    /// On the baseline, in UI units from the bottom left of the box; y points up.
    Vec2 pen;
};

struct TextLayout {
    /// Blanks are left out.
    std::vector<PlacedGlyph> glyphs;
    /// The widest line before it is justified, and all lines at their natural spacing.
    Vec2 size;
};

/// Breaks the text into lines and aligns them. A word that is wider than the box overhangs it.
TextLayout layOutText(const TextDesc& desc, const Font& font);

/// Of the text set on one line.
float textWidth(std::u16string_view text, const Font& font, float fontSize);

} // namespace ferrovane::engine
