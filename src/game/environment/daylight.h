#pragma once

#include "base/matrix.h"
#include "game/environment/level_variables.h"

namespace ferrovane {

struct SunPlace {
    /// Its Z axis points at the origin.
    Matrix4 matrix;
    /// The sine of its angle along the arc: near 0 at dawn and dusk, 1 at noon.
    float height = 1;
};

/// The sun on its arc at a time of day from 0 to 1, at that distance from the origin.
SunPlace sunPlaceAt(float timeOfDay, float distance, const LevelVariables& variables);

struct Daylight {
    Colour32 ambient;
    Colour32 sun;
    /// In clear weather.
    Colour32 fog;
};

/// The level's colours for a low, a middle and a high sun, blended for a sun of that height.
Daylight daylightAt(float sunHeight, const LevelVariables& variables);

} // namespace ferrovane
