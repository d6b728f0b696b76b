#pragma once

#include <memory>
#include <string_view>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace ferrovane::packer {

/// The face that the engine finds for the level select's title font, measured as the engine lays text out:
/// unhinted, in line heights.
class TitleFont {
public:
    using Glyph = unsigned;

    /// Opened at the first call. Throws a PackError when the system has no such font.
    static const TitleFont& get();

    /// In UI units, on one line of a label of that height.
    float widthOf(std::u16string_view title, float height) const;

    /// 0 for a character that the font lacks, which the engine draws as a box.
    Glyph glyphOf(char32_t character) const;
    /// Whether the glyph draws anything: a blank of any width draws nothing.
    bool hasInk(Glyph glyph) const;
    float advance(Glyph glyph) const;
    float kerning(Glyph before, Glyph after) const;

private:
    TitleFont();

    std::unique_ptr<FT_LibraryRec_, int (*)(FT_LibraryRec_*)> freeType_;
    std::unique_ptr<FT_FaceRec_, int (*)(FT_FaceRec_*)> face_;
};

} // namespace ferrovane::packer
