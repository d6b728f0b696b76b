#pragma once

#include "host/console.h"

#include <array>

namespace ferrovane {

/// The "gv_" console variables, through which a level's scripts shape its day and its weather.
enum class LevelVariable {
    DayDuration,
    SunAzimuth,
    SunElevation,
    SunHorizonAngle,
    // The weights, in the order of WeatherKind
    SunWeight,
    FogWeight,
    RainWeight,
    RainFogWeight,
    SnowWeight,
    SnowFogWeight,
    ClearFogStart,
    ClearFogEnd,
    ClearFogHigh,
    ClearFogMiddle,
    ClearFogLow,
    FoggyFogStart,
    FoggyFogEnd,
    FoggyFogColour,
    SunlightHigh,
    SunlightMiddle,
    SunlightLow,
    AmbientHigh,
    AmbientMiddle,
    AmbientLow,
    Count
};

/// Reads the level variables as they are now. One that is missing or of another type has its default.
class LevelVariables {
public:
    void registerCvars();
    /// So that no level inherits what the scripts of the one before it set.
    void resetToDefaults();

    int integer(LevelVariable variable) const;
    float number(LevelVariable variable) const;
    Colour32 colour(LevelVariable variable) const;
    /// In seconds, and always above 0.
    float dayDuration() const;

private:
    std::array<const CvarRecord*, static_cast<std::size_t>(LevelVariable::Count)> records_{};
};

} // namespace ferrovane
