/*
 * Finds typefaces through fontconfig, and measures and rasterises them with FreeType. The library
 * turns a family name into a file, opens it and keeps the outcome under the lower-case name, even
 * when that is null. Measures come from the face's design units divided by its line height, so
 * callers multiply them by their font size. A pixel size is set on the face only for rasterising.
 */
#include "engine/services/text/font.h"

#include "base/text.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>

#include <algorithm>
#include <new>
#include <optional>

namespace ferrovane::engine {
namespace {

/// FreeType counts in 64ths of a pixel.
constexpr float kSubpixels = 64;

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

std::optional<FontFile> matchFont(FcConfig* catalogue, const std::string& family, bool bold)
{
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const Pattern wanted(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), FC_WEIGHT,
                                        FcTypeInteger, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_SCALABLE,
                                        FcTypeBool, FcTrue, nullptr),
                         FcPatternDestroy);
    if (!wanted) // the only fault that building a pattern has
        throw std::bad_alloc();
    // Both substitutions have to come before the match: they add the configured aliases and fill
    // in the properties that the pattern leaves open.
    FcConfigSubstitute(catalogue, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result{};
    const Pattern match(FcFontMatch(catalogue, wanted.get(), &result), FcPatternDestroy);
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    // The path belongs to the matched pattern, so it is copied before that is destroyed.
    FontFile file{reinterpret_cast<const char*>(path)};
    // Without an index in the match, this stays 0, the first face of the file.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &file.faceIndex);
    return file;
}

FT_Library startFreeType()
{
    FT_Library library = nullptr;
    return FT_Init_FreeType(&library) == 0 ? library : nullptr;
}

} // namespace

Font::Font(FT_Face face) : face_(face, FT_Done_Face) {}

float Font::inLines(long fontUnits) const
{
    // With a height of 2400 units, an advance of 1200 is 0.5. FontLibrary::open turns away faces
    // whose height is not positive, which would spoil this division.
    return static_cast<float>(fontUnits) / face_->height;
}

Font::Glyph Font::glyphOf(char32_t character) const
{
    return FT_Get_Char_Index(face_.get(), character);
}

float Font::advance(Glyph glyph) const
{
    FT_Fixed units = 0;
    // Unscaled, the advance comes in font units and not in 16.16 pixels.
    FT_Get_Advance(face_.get(), glyph, FT_LOAD_NO_SCALE, &units);
    return inLines(units);
}

float Font::kerning(Glyph before, Glyph after) const
{
    FT_Vector units{};
    FT_Get_Kerning(face_.get(), before, after, FT_KERNING_UNSCALED, &units);
    return inLines(units.x);
}

// The gap between lines is shared out above and below.
float Font::baseline() const
{
    // The descender is negative. Height 2400, ascender 1800 and descender -400 leave a gap of 200:
    // half of it plus the ascender is 1900 units, about 0.79 of a line.
    return inLines(face_->height + face_->ascender + face_->descender) / 2;
}

GlyphBitmap Font::rasterise(Glyph glyph, Vec2 linePixels, float shift) const
{
    // FreeType is given the size of the em, not of the line. With 2048 units to the em and a
    // height of 2400, a line of 24 pixels has an em of 20.48, passed as 1311 64ths. At the default
    // resolution a point is a pixel.
    const float em = inLines(face_->units_per_EM) * kSubpixels;
    FT_Vector offset{std::lround(shift * kSubpixels), 0};
    // The transform stays on the face, so a shift of 0 has to be set too, or the last glyph's
    // shift would carry over.
    FT_Set_Transform(face_.get(), nullptr, &offset);
    // Light hinting fits the outline to the rows of pixels, and leaves its width alone.
    if (FT_Set_Char_Size(face_.get(), std::lround(linePixels.x * em), std::lround(linePixels.y * em), 0, 0) !=
            0 ||
        FT_Load_Glyph(face_.get(), glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return {};

    const FT_GlyphSlotRec& slot = *face_->glyph;
    GlyphBitmap bitmap{static_cast<int>(slot.bitmap.width), static_cast<int>(slot.bitmap.rows),
                       slot.bitmap_left, slot.bitmap_top};
    // Rows may be padded, so they are copied one at a time by the pitch. The slot is overwritten
    // by the next glyph loaded, hence the copy.
    for (std::ptrdiff_t row = 0; row < bitmap.height; ++row)
        std::copy_n(slot.bitmap.buffer + row * slot.bitmap.pitch, bitmap.width,
                    std::back_inserter(bitmap.coverage));
    return bitmap;
}

FontLibrary::FontLibrary()
    : catalogue_(nullptr, FcConfigDestroy), freeType_(startFreeType(), FT_Done_FreeType)
{
}

const Font* FontLibrary::find(std::string_view name)
{
    std::string family = lowerString(name);
    if (const auto known = fonts_.find(family); known != fonts_.end())
        return known->second.get();
    // Few systems have this heavy face, and the stand-in that fontconfig picks for it is a light one.
    const bool heavy = family == "arial black";
    // A search that memory cut short is not kept: the next look-up makes it again.
    std::unique_ptr<Font> font = open(heavy ? "arial" : family, heavy);
    return fonts_.emplace(std::move(family), std::move(font)).first->second.get();
}

std::unique_ptr<Font> FontLibrary::open(const std::string& family, bool bold)
{
    // If loading fails, the null catalogue makes the search use fontconfig's current
    // configuration, and the next new name tries the load again.
    if (!catalogue_)
        catalogue_.reset(FcInitLoadConfigAndFonts());
    const auto file = matchFont(catalogue_.get(), family, bold);
    FT_Face face = nullptr;
    if (!file || FT_New_Face(freeType_.get(), file->path.c_str(), file->faceIndex, &face) != 0)
        return nullptr;
    // The font takes the face over before the check, so a face that is turned away is closed along
    // with it.
    auto font = std::make_unique<Font>(face);
    return FT_IS_SCALABLE(face) && face->height > 0 ? std::move(font) : nullptr;
}

} // namespace ferrovane::engine
