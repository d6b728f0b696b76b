/*
 * Defines the name and default of each level variable in one table and reads the variables through
 * pointers to their console records. registerCvars and resetToDefaults fill those pointers, and
 * the getters then look at the record itself, so a value that a script changes shows at the next
 * read. Until one of the two has run the pointers are null, and the getters answer from the table.
 */
#include "game/environment/level_variables.h"

#include "game/core/module.h"
#include "game/environment/cvars.h"

namespace ferrovane {
namespace {

constexpr float kShortestDay = 0.001f;

struct Definition {
    std::string_view name;
    // Used twice: as the value that is registered or restored, and as the answer of a getter whose
    // record is of no use.
    CvarRecord initial;
};

constexpr CvarRecord rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return CvarRecord::ofColour({red, green, blue, 255});
}

// In the order of LevelVariable.
constexpr auto kDefinitions = std::to_array<Definition>({
    {"gv_day_duration", CvarRecord::ofFloat(120)},
    {"gv_sun_rot_azimuth", CvarRecord::ofFloat(0)},
    {"gv_sun_elevation", CvarRecord::ofFloat(-20)},
    {"gv_sun_horizon_angle", CvarRecord::ofFloat(5)},
    {"gv_sun_perc", CvarRecord::ofInt(100)},
    {"gv_fog_perc", CvarRecord::ofInt(100)},
    {"gv_rain_perc", CvarRecord::ofInt(50)},
    {"gv_rain_fog_perc", CvarRecord::ofInt(50)},
    {"gv_snow_perc", CvarRecord::ofInt(50)},
    {"gv_snow_fog_perc", CvarRecord::ofInt(50)},
    {"gv_fog_start_sunny", CvarRecord::ofFloat(1000)},
    {"gv_fog_end_sunny", CvarRecord::ofFloat(700000)},
    {"gv_fog_color_sunny_90", rgb(242, 242, 242)},
    {"gv_fog_color_sunny_30", rgb(242, 242, 242)},
    {"gv_fog_color_sunny_15", rgb(242, 242, 242)},
    {"gv_fog_start_foggy", CvarRecord::ofFloat(1000)},
    {"gv_fog_end_foggy", CvarRecord::ofFloat(100000)},
    {"gv_fog_color_foggy", rgb(242, 242, 242)},
    {"gv_sun_diffuse_90", rgb(255, 255, 255)},
    {"gv_sun_diffuse_30", rgb(242, 242, 242)},
    {"gv_sun_diffuse_15", rgb(230, 153, 153)},
    {"gv_ambient_90", rgb(128, 128, 128)},
    {"gv_ambient_30", rgb(115, 115, 115)},
    {"gv_ambient_15", rgb(102, 64, 64)},
});

constexpr std::size_t indexOf(LevelVariable variable)
{
    return static_cast<std::size_t>(variable);
}

// Compares the counts only. Two rows in the wrong order would still compile, and each variable
// would then read the other's record.
static_assert(kDefinitions.size() == indexOf(LevelVariable::Count));

constexpr const CvarRecord& defaultOf(LevelVariable variable)
{
    return kDefinitions[indexOf(variable)].initial;
}

} // namespace

void LevelVariables::registerCvars()
{
    for (std::size_t i = 0; i < kDefinitions.size(); ++i)
        records_[i] = &hostEngine().registerCvar(kDefinitions[i].name, kDefinitions[i].initial);
}

// Looks each record up by name again and stores the result even when it is null, so no pointer
// from before the reset stays in use.
void LevelVariables::resetToDefaults()
{
    for (std::size_t i = 0; i < kDefinitions.size(); ++i) {
        CvarRecord* record = hostEngine().findCvar(kDefinitions[i].name);
        // The whole record is overwritten, not just its value.
        if (record)
            *record = kDefinitions[i].initial;
        records_[i] = record;
    }
}

int LevelVariables::integer(LevelVariable variable) const
{
    return intOr(records_[indexOf(variable)], defaultOf(variable).intValue);
}

float LevelVariables::number(LevelVariable variable) const
{
    return floatOr(records_[indexOf(variable)], defaultOf(variable).floatValue);
}

Colour32 LevelVariables::colour(LevelVariable variable) const
{
    return colourOr(records_[indexOf(variable)], defaultOf(variable).colour());
}

float LevelVariables::dayDuration() const
{
    // A duration of 0 or -5 set by a script comes out as 0.001.
    return clampFloat(number(LevelVariable::DayDuration), kShortestDay, FLT_MAX);
}

} // namespace ferrovane
