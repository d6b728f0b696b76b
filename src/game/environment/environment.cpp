/*
 * Runs a level's day and weather and writes the result to its lighting, precipitation and train
 * lights. Cvars are registered first; setupLevelEnvironment then runs the scripts, saves the
 * level's own lighting and starts the clock of the day. After that updateEnvironment advances the
 * weather and derives sun, fog and colours from it and from the time of day. Switching the effects
 * off puts the saved lighting back. Times are taken from the level's clock, with dayStart_ as the
 * start of the current day.
 */
#include "game/environment/environment.h"

#include "game/core/file.h"
#include "game/core/log.h"
#include "game/core/module.h"
#include "game/environment/cvars.h"
#include "game/environment/daylight.h"

namespace ferrovane {
namespace {

constexpr std::string_view kUseEffectsCvar = "v_use_env_effects";
constexpr std::string_view kMaxParticlesCvar = "v_max_weather_particles";
constexpr int kDefaultMaxParticles = 1000;

/// The "v_render_scene_mode" in which the sun moves. In the others it is always noon.
constexpr int kRealisticLighting = 2;
constexpr float kSunIntensityInFog = 0.13f;
constexpr float kDayFadeSeconds = 3.5f;

// Opens the file just to learn whether it can be read; the host runs it by name. False lets the
// caller log the script it missed.
bool runScriptIfReadable(std::string_view fileName)
{
    if (!File(fileName))
        return false;
    hostEngine().runScript(fileName);
    return true;
}

} // namespace

Environment::Environment(const FrameClock& levelClock, TrainLights setTrainLights)
    : levelClock_(levelClock), setTrainLights_(std::move(setTrainLights))
{
    currentEnvironment = this;
}

Environment::~Environment()
{
    // A newer environment may have taken the pointer over, and must keep it.
    if (currentEnvironment == this)
        currentEnvironment = nullptr;
}

void Environment::registerEnvironmentCvars()
{
    useEffectsVar_ = &hostEngine().registerCvar(kUseEffectsCvar, CvarRecord::ofInt(1));
    maxParticlesVar_ = &hostEngine().registerCvar(kMaxParticlesCvar, CvarRecord::ofInt(kDefaultMaxParticles));
    variables_.registerCvars();
    // Starts at the variable's present value, so that the first update sees a switch only if it
    // changed since.
    effectsOn_ = intOr(useEffectsVar_, 1) != 0;
}

void Environment::setupLevelEnvironment(std::string_view levelName)
{
    resetLevelEnvironment(levelName);
    // Follows the scripts, so that what restoreLevel later puts back includes lighting variables
    // they set.
    lighting_.captureLevel();
    precipitation_.beginLevel();
    weather_ = {};
    dayStart_ = now();
    dayFade_ = 1;
    // Without a sun nothing would ever end the first weather.
    if (lighting_.hasSun() && intOr(useEffectsVar_, 0) != 0)
        startNextWeather();
}

void Environment::resetLevelEnvironment(std::string_view levelName)
{
    variables_.resetToDefaults();
    if (!runScriptIfReadable("level_def.sc"))
        logMessage(LogKind::FileError, "Couldn't read default level script file \"level_def.sc\"!");
    // Runs after the default script, so that where both set a variable the level's value stands.
    const std::string script = std::string(levelName) + ".sc";
    if (!runScriptIfReadable(script))
        logMessage(LogKind::FileError, "Couldn't read the script file \"%s\"!", script.c_str());
    // Null when there is no such variable; the mode then reads as 0 and the sun stands still.
    renderModeVar_ = hostEngine().findCvar("v_render_scene_mode");
}

void Environment::updateEnvironment()
{
    // The type is checked because intValue is read directly below.
    if (!lighting_.hasSun() || !useEffectsVar_ || useEffectsVar_->type != CvarType::Int)
        return;
    if (const bool on = useEffectsVar_->intValue != 0; on != effectsOn_)
        switchEffects(on);
    if (!effectsOn_)
        return;
    // Weather goes first, since the daylight takes its fog factor from it.
    updateWeather();
    updateDaylight();
}

void Environment::switchEffects(bool on)
{
    effectsOn_ = on;
    if (on) {
        // The time spent switched off does not count: a new day begins.
        dayStart_ = now();
        return;
    }
    lighting_.restoreLevel();
    stopRainEffects();
    stopSnowEffects();
    setTrainLights_(kOff, kOff);
}

void Environment::updateWeather()
{
    if (weather_.isOver(now()))
        startNextWeather();
    precipitation_.update(weather_, weather_.transition(now(), variables_), maxWeatherParticles());
}

void Environment::startNextWeather()
{
    weather_.chooseNextWeather(now(), variables_);
    // Rain after rain keeps its running effects; they are started anew when the kind differs or
    // changes() is 1.
    if (weather_.kind() != weather_.previousKind() || weather_.changes() == 1)
        precipitation_.startWeatherEffects(weather_, maxWeatherParticles());
}

void Environment::updateDaylight()
{
    const bool isRealistic = intOr(renderModeVar_, 0) == kRealisticLighting;
    // With a day of 120 seconds, 30 seconds after its start give 0.25. The clamp holds a late
    // frame at 1.
    const auto timeOfDay =
        static_cast<float>(clampDouble((now() - dayStart_) / variables_.dayDuration(), 0, 1));
    const float fogFactor = weather_.fogFactor(now(), variables_);

    const Matrix4& ownSun = lighting_.savedSunMatrix();
    // The moving sun keeps the distance from the origin that the level gave it. The fixed one has
    // the default height of 1, and so the colours of a high sun.
    const SunPlace sun =
        isRealistic ? sunPlaceAt(timeOfDay, length(ownSun.translation()), variables_) : SunPlace{ownSun};
    const Daylight daylight = daylightAt(sun.height, variables_);
    lighting_.setSunMatrix(sun.matrix);
    lighting_.setAmbient(daylight.ambient);
    updateFog(daylight.fog, fogFactor);

    if (isRealistic) {
        updateDayFade(timeOfDay);
        // Fog dims the sun down to a floor: a factor of 0.4 leaves 0.6, but 0.95 leaves 0.13, not
        // 0.05. The day fade comes after the floor and can still take it to 0.
        lighting_.setSunLight(daylight.sun, std::max(1 - fogFactor, kSunIntensityInFog) * dayFade_);
        // The factor grows from near 1 with a low sun to 2 at noon.
        lighting_.tintSkybox(daylight.ambient.scale(1 + sun.height));
    } else {
        lighting_.setSunLight(daylight.sun, lighting_.savedSunIntensity());
        lighting_.tintSkybox(kWhite);
    }
    setTrainLights_(isRealistic ? timeOfDay : kOff, fogFactor);
}

void Environment::updateFog(Colour32 clearColour, float fogFactor)
{
    using enum LevelVariable;
    const auto distance = [&](LevelVariable clear, LevelVariable foggy) {
        // With 1000 for clear and 200 for foggy weather, a fog factor of 0.25 gives 800.
        return std::lerp(variables_.number(clear), variables_.number(foggy), fogFactor);
    };
    lighting_.setFog(Colour32::lerp(variables_.colour(FoggyFogColour), clearColour, fogFactor),
                     distance(ClearFogStart, FoggyFogStart), distance(ClearFogEnd, FoggyFogEnd));
}

void Environment::updateDayFade(float timeOfDay)
{
    // A day too short for both fades has neither, and ends in an evening that lasts.
    if (variables_.dayDuration() < 2 * kDayFadeSeconds) {
        dayFade_ = 1;
        return;
    }

    // The fade as a share of the day: 0.05 for a day of 70 seconds. Time 0.98 then gives (1 -
    // 0.98) / 0.05 = 0.4, and so does 0.02 on a later morning. The early return above keeps the
    // share at 0.5 or less, so the two fades do not overlap.
    const float fadeShare = kDayFadeSeconds / variables_.dayDuration();
    if (timeOfDay > fadeShare)
        dayFade_ = std::min((1 - timeOfDay) / fadeShare, 1.0f);
    else if (dayFade_ < 1) // a level's first morning is bright at once
        dayFade_ = timeOfDay / fadeShare;

    // The fade has just reached 0, so the sun is dark when it jumps back, and the next morning,
    // finding it below 1, brightens from there.
    if (timeOfDay >= 1)
        dayStart_ = now();
}

int Environment::maxWeatherParticles() const
{
    return intOr(maxParticlesVar_, kDefaultMaxParticles);
}

} // namespace ferrovane
