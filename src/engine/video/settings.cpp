/*
 * Binds the picture's console variables once and keeps references to their records, so a change in
 * the console shows at the next call of a getter. The getters bring raw numbers into the ranges
 * that drawing can use.
 */
#include "engine/video/settings.h"

#include "engine/services/console.h"

#include <algorithm>
#include <cfloat>

namespace ferrovane::engine {
namespace {

constexpr int kRealisticLighting = 2;
constexpr int kBestTextureFilter = 5;
constexpr int kBestTextureQuality = 2;
constexpr float kLargestMipmapBias = 4;
constexpr float kFarthestFog = 1e9f;
/// At a detail factor of 1.
constexpr float kDetailDistance = 42000;

/// A variable, and a command of the same name that sets it.
const CvarRecord& numberSetByCommand(Console& console, std::string_view name, float initial)
{
    // The command keeps a reference to the record, so the record must stay where it is. Without a
    // number as its argument, the command restores the initial value.
    CvarRecord& variable = console.registerCvar(name, CvarRecord::ofFloat(initial));
    console.define(name, [&variable, initial](const Arguments& arguments) {
        variable.setFloat(arguments.floatArg(1).value_or(initial));
    });
    return variable;
}

} // namespace

// The five variables that are looked up must be registered before this runs, since the result of
// findCvar() is dereferenced at once. The others are registered here with their defaults.
PictureSettings::PictureSettings(Console& console)
    : ambientColour_(*console.findCvar("sv_ambient_color")), fogColour_(*console.findCvar("sv_fog_color")),
      fogStart_(*console.findCvar("sv_fog_start")), fogEnd_(*console.findCvar("sv_fog_end")),
      sceneMode_(*console.findCvar("v_render_scene_mode")),
      fog_(console.registerCvar("v_use_fog", CvarRecord::ofInt(1))),
      shadows_(console.registerCvar("v_use_stencil_shadows", CvarRecord::ofInt(0))),
      glare_(console.registerCvar("v_use_glare", CvarRecord::ofInt(0))),
      textureFilter_(console.registerCvar("v_tex_filter_quality", CvarRecord::ofInt(1))),
      textureQuality_(console.registerCvar("v_tex_quality", CvarRecord::ofInt(kBestTextureQuality))),
      mipmapBias_(console.registerCvar("v_mipmap_lod_bias", CvarRecord::ofFloat(0))),
      detailFactor_(numberSetByCommand(console, "dbc_lod_factor", 1)),
      forcedDetail_(numberSetByCommand(console, "dbc_force_lod", -1))
{
}

TextureSettings PictureSettings::textures() const
{
    // Quality counts up while skipped levels count down: quality 2 skips none, 0 skips two, and 7
    // is treated as 2.
    return {.filter = std::clamp(textureFilter_.intValue, 0, kBestTextureFilter),
            .skippedLevels =
                kBestTextureQuality - std::clamp(textureQuality_.intValue, 0, kBestTextureQuality),
            .mipmapBias = clampFloat(mipmapBias_.floatValue, -kLargestMipmapBias, kLargestMipmapBias)};
}

Fog PictureSettings::fog() const
{
    // The end is kept beyond the start, so their distance is never zero: a start of 1000 gives an
    // end of at least 1002. Near zero the added 1 does this; at 1e9, where a float would lose it,
    // the factor does.
    const float start = clampFloat(fogStart_.floatValue, 0, kFarthestFog);
    return {.colour = fogColour_.colour(),
            .isOn = fog_.intValue != 0,
            .start = start,
            .end = clampFloat(fogEnd_.floatValue, start * 1.001f + 1, 2 * kFarthestFog)};
}

bool PictureSettings::hasRealisticLighting() const
{
    return sceneMode_.intValue == kRealisticLighting;
}

float PictureSettings::detailDistance() const
{
    // The game's factors lie close together; squared, they differ enough to be seen.
    const float factor = detailFactor_.floatValue;
    // A forced detail of 0 lifts the limit; any other value, such as the initial -1, leaves it to
    // the factor. A factor of 1.5 gives 94500, and 0.5 gives 10500.
    return forcedDetail_.floatValue == 0 ? FLT_MAX : kDetailDistance * factor * factor;
}

} // namespace ferrovane::engine
