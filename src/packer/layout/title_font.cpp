/*
 * Measures text in the bold face that fontconfig matches to Arial. The constructor starts FreeType
 * and opens that face, and get() shares the one object between its callers. widthOf hands the
 * object itself to lineWidth, while the glyph methods read the face in unscaled font units, which
 * advance and kerning divide by its line height.
 */
#include "packer/layout/title_font.h"

#include "base/level_title.h"
#include "base/line_setting.h"
#include "packer/pack_error.h"

#include <fmt/core.h>
#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>

namespace ferrovane::packer {
namespace {

FT_Library startFreeType()
{
    FT_Library library = nullptr;
    return FT_Init_FreeType(&library) == 0 ? library : nullptr;
}

// Few systems have the heavy face that the title's font names, so the engine draws it with the bold face of
// what the system gives for "Arial", and so this does.
FT_Face openTitleFace(FT_Library freeType)
{
    using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> catalogue(FcInitLoadConfigAndFonts(),
                                                                          FcConfigDestroy);
    const Pattern wanted(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "arial", FC_WEIGHT, FcTypeInteger,
                                        FC_WEIGHT_BOLD, FC_SCALABLE, FcTypeBool, FcTrue, nullptr),
                         FcPatternDestroy);
    FcConfigSubstitute(catalogue.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result{};
    const Pattern match(FcFontMatch(catalogue.get(), wanted.get(), &result), FcPatternDestroy);
    FcChar8* path = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    // Each step runs only if those before it succeeded. A missing index leaves 0, the first face
    // in the file, and a line height of 0 is refused because advance and kerning divide by it.
    if (freeType && match && FcPatternGetString(match.get(), FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultOutOfMemory &&
        FT_New_Face(freeType, reinterpret_cast<const char*>(path), index, &face) == 0 &&
        FT_IS_SCALABLE(face) && face->height > 0)
        return face;
    // The face opened but was refused as unscalable or without height, and nothing owns it yet.
    if (face)
        FT_Done_Face(face);
    throw PackError({},
                    fmt::format("the system has no font for '{}', in which the level select shows a "
                                "level's title, so no title can be measured: install the Liberation fonts",
                                kTitleFont));
}

} // namespace

TitleFont::TitleFont() : freeType_(startFreeType(), FT_Done_FreeType), face_(nullptr, FT_Done_Face)
{
    // The library must exist before the face. Declared after freeType_, face_ is also destroyed
    // before it.
    face_.reset(openTitleFace(freeType_.get()));
}

const TitleFont& TitleFont::get()
{
    // If the constructor throws, the next call tries again.
    static const TitleFont font;
    return font;
}

float TitleFont::widthOf(std::u16string_view title, float height) const
{
    return lineWidth(title, *this, height);
}

TitleFont::Glyph TitleFont::glyphOf(char32_t character) const
{
    return FT_Get_Char_Index(face_.get(), character);
}

bool TitleFont::hasInk(Glyph glyph) const
{
    // A glyph that fails to load counts as blank. Each load replaces what the face's glyph slot
    // held.
    return FT_Load_Glyph(face_.get(), glyph, FT_LOAD_NO_SCALE) == 0 &&
           face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face_->glyph->outline.n_points > 0;
}

float TitleFont::advance(Glyph glyph) const
{
    FT_Fixed units = 0;
    FT_Get_Advance(face_.get(), glyph, FT_LOAD_NO_SCALE, &units);
    // In a face 2000 units high, an advance of 1000 units gives 0.5.
    return static_cast<float>(units) / face_->height;
}

float TitleFont::kerning(Glyph before, Glyph after) const
{
    FT_Vector units{};
    FT_Get_Kerning(face_.get(), before, after, FT_KERNING_UNSCALED, &units);
    return static_cast<float>(units.x) / face_->height;
}

} // namespace ferrovane::packer
