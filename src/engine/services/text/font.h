#pragma once

#include "base/vector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _FcConfig; // NOLINT(bugprone-reserved-identifier): fontconfig's own name
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace ferrovane::engine {

/// A glyph's coverage, a byte a pixel, the top row first.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // From the pen to the top left corner; y points up.
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

/// One typeface. Its measures are in line heights and unhinted, so that a text breaks into the same lines
/// at every size of the picture.
class Font {
public:
    using Glyph = unsigned;

    /// Takes the face over.
    explicit Font(FT_FaceRec_* face);

    /// The font's own box for a character that it lacks.
    Glyph glyphOf(char32_t character) const;
    float advance(Glyph glyph) const;
    float kerning(Glyph before, Glyph after) const;
    /// From the top of a line down to its baseline.
    float baseline() const;

    /// `linePixels` is one line height along each axis, `shift` a part of a pixel to the right.
    GlyphBitmap rasterise(Glyph glyph, Vec2 linePixels, float shift) const;

private:
    float inLines(long fontUnits) const;

    std::unique_ptr<FT_FaceRec_, int (*)(FT_FaceRec_*)> face_;
};

/// The system's fonts by name, each opened once.
class FontLibrary {
public:
    FontLibrary();

    /// The closest that the system has; null only when it has none that can be scaled.
    const Font* find(std::string_view name);

private:
    std::unique_ptr<Font> open(const std::string& family, bool bold);

    /// Read when the first font is asked for.
    std::unique_ptr<_FcConfig, void (*)(_FcConfig*)> catalogue_;
    std::unique_ptr<FT_LibraryRec_, int (*)(FT_LibraryRec_*)> freeType_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

} // namespace ferrovane::engine
