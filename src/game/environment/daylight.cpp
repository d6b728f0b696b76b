/*
 * Works out where the sun stands at a time of day and which colours go with its height. The caller
 * takes the height from sunPlaceAt and passes it to daylightAt. Both are pure functions of their
 * arguments, with angles and colours read from the level's variables.
 */
#include "game/environment/daylight.h"

namespace ferrovane {
namespace {

// The sun's heights at which the low and the middle colours hold: 1 - cos 25° and 1 - cos 35°.
constexpr float kLowSun = 0.0936922f;
constexpr float kMiddleSun = 0.1808480f;

} // namespace

SunPlace sunPlaceAt(float timeOfDay, float distance, const LevelVariables& variables)
{
    const auto radians = [&](LevelVariable angle, float lowest, float highest) {
        return clampFloat(variables.number(angle), lowest, highest) * kRadiansPerDegree;
    };
    const float horizon = radians(LevelVariable::SunHorizonAngle, 0, 90);
    const float elevation = radians(LevelVariable::SunElevation, -90, 90);
    const float azimuth = radians(LevelVariable::SunAzimuth, 0, 360);
    // Runs from the horizon angle to its mirror image. With a horizon of 10° it is 10° at time 0,
    // 90° at 0.5 and 170° at 1; with 90° it stays at noon all day.
    const float arc = horizon + (kPi - 2 * horizon) * timeOfDay;

    Matrix4 matrix = makeRotationY(elevation + kPi / 2) * makeRotationZ(arc) * makeRotationY(-azimuth);
    // Moved back along its own Z axis, which therefore points at the origin.
    matrix.setTranslation(matrix.zAxis() * -distance);
    return {matrix, std::sin(arc)};
}

Daylight daylightAt(float sunHeight, const LevelVariables& variables)
{
    const auto blend = [&](LevelVariable low, LevelVariable middle, LevelVariable high) {
        if (sunHeight < kLowSun)
            return variables.colour(low);
        // The colour for share 1 is passed first. A height of 0.13727 gives a share of 0.5, midway
        // between low and middle.
        if (sunHeight < kMiddleSun)
            return Colour32::lerp(variables.colour(middle), variables.colour(low),
                                  (sunHeight - kLowSun) / (kMiddleSun - kLowSun));
        return Colour32::lerp(variables.colour(high), variables.colour(middle),
                              (sunHeight - kMiddleSun) / (1 - kMiddleSun));
    };
    using enum LevelVariable;
    return {.ambient = blend(AmbientLow, AmbientMiddle, AmbientHigh),
            .sun = blend(SunlightLow, SunlightMiddle, SunlightHigh),
            .fog = blend(ClearFogLow, ClearFogMiddle, ClearFogHigh)};
}

} // namespace ferrovane
