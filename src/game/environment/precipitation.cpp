#include "game/environment/precipitation.h"

#include "base/asked_names.h"
#include "game/environment/particles/weather_emitter.h"

#include <utility>

namespace ferrovane {
namespace {

/// A shower begins and ends with this many particles, and is removed once it has thinned to them.
constexpr int kFewestParticles = 35;

WeatherEmitter& createShower(int maxParticles, float excessMass, std::string_view texture)
{
    const unsigned capacity = checkedCapacity(maxParticles, "v_max_weather_particles");
    WeatherEmitter& emitter = createWeatherEmitter(capacity, ObjectLayer::Level, nullptr);
    emitter.params.size = {2.5f, 0};
    emitter.params.colour = {.red = {0.9f, 0.1f}, .green = {0.9f, 0}, .blue = {0.9f, 0}, .isLocked = true};
    emitter.params.dropTexture = texture;
    emitter.setWeatherMass({airDensity + excessMass, 0});
    emitter.setPlacement(kPointingDown);
    return emitter;
}

WeatherEmitter& createRain(int maxParticles)
{
    WeatherEmitter& rain =
        createShower(maxParticles, WeatherEmitter::kRainExcessMass, askedTexture("ptcl/rain1"));
    rain.setStreakMode(true);
    rain.params.streakTexture = askedTexture("ptcl/rain2");
    return rain;
}

WeatherEmitter& createSnow(int maxParticles, const RotationAffector& rotation)
{
    WeatherEmitter& snow =
        createShower(maxParticles, WeatherEmitter::kSnowExcessMass, askedTexture("ptcl/snow"));
    snow.addAffector(rotation);
    snow.params.rotationSpeed = {0, kPi};
    return snow;
}

void remove(WeatherEmitter*& emitter)
{
    if (emitter)
        removeSceneObject(*std::exchange(emitter, nullptr));
}

void fade(WeatherEmitter*& emitter, bool wasWanted, bool isWanted, Transition transition, int maxParticles)
{
    if (!emitter)
        return;
    if (!transition.isOver()) {
        // Rain that goes on into the next spell, as when fog comes to it (and so snow), keeps falling as
        // hard: it does not stop raining, so the shower must not thin to its fewest and fill again as a new
        // one would. Snow takes so long to fall that it can outlast a short spell: still there when the next
        // spell begins, it stays at its fewest and does not swell again into a spell that has none.
        const float fadingIn = wasWanted ? 1 : transition.share();
        const float fadingOut = wasWanted ? 1 - transition.share() : 0;
        const int full = std::min(static_cast<int>(emitter->capacity()), maxParticles);
        const int count = truncateToInt(static_cast<float>(full) * (isWanted ? fadingIn : fadingOut));
        emitter->setTargetCount(std::max(count, kFewestParticles));
        return;
    }
    // Births are rounded, so at a low frame rate the count may never quite get down to its target, and the
    // shower would never go. Once its last drops have had the time to fall through the cube, it goes however
    // many are left.
    const bool hasThinned = emitter->particles().liveCount() <= kFewestParticles ||
                            transition.elapsed > transition.length + emitter->fallTime();
    if (!isWanted && hasThinned)
        remove(emitter);
}

} // namespace

void Precipitation::beginLevel()
{
    rainEmitter_ = nullptr;
    snowEmitter_ = nullptr;
    stopRainEffects();
    snowRotation_ = &createRotationAffector(nullptr, ObjectLayer::Level);
}

void Precipitation::startWeatherEffects(const Weather& weather, int maxParticles)
{
    const WeatherKind kind = weather.kind();
    if (isRainyWeather(kind) && !rainEmitter_) {
        rainEmitter_ = &createRain(maxParticles);
        rainSpell_ = weather.changes();
    }
    if (isSnowyWeather(kind) && !snowEmitter_) {
        snowEmitter_ = &createSnow(maxParticles, *snowRotation_);
        snowSpell_ = weather.changes();
    }
    for (RainSound& sound : sounds_)
        if (sound.kind == kind)
            sound.start();
}

void Precipitation::update(const Weather& weather, Transition transition, int maxParticles)
{
    // A level's first spell follows none: its shower fades in.
    const WeatherKind before = weather.changes() > 1 ? weather.previousKind() : WeatherKind::Sun;
    const bool isNewRain = rainSpell_ == weather.changes();
    const bool isNewSnow = snowSpell_ == weather.changes();
    fade(rainEmitter_, isRainyWeather(before) && !isNewRain, isRainyWeather(weather.kind()), transition,
         maxParticles);
    fade(snowEmitter_, isSnowyWeather(before) && !isNewSnow, isSnowyWeather(weather.kind()), transition,
         maxParticles);
    for (RainSound& sound : sounds_)
        sound.follow(weather, transition);
}

void Precipitation::stopRainEffects()
{
    remove(rainEmitter_);
    for (RainSound& sound : sounds_)
        sound.stop();
}

void Precipitation::stopSnowEffects()
{
    remove(snowEmitter_);
}

void Precipitation::RainSound::start()
{
    HostSound& sound = host().sound();
    if (handle != kNoSound || !sound.open(name, handle, {.preloaded = true, .ownVolume = true}))
        return;
    sound.setSourceVolume(handle, 0);
    sound.start(handle, true);
}

void Precipitation::RainSound::follow(const Weather& weather, Transition transition)
{
    if (handle == kNoSound)
        return;
    const bool isWanted = weather.kind() == kind;
    if (!transition.isOver()) {
        const float faded = isWanted ? transition.share() : 1 - transition.share();
        host().sound().setSourceVolume(handle, weather.kind() == weather.previousKind() ? 1 : faded);
    } else if (!isWanted) {
        stop();
    }
}

void Precipitation::RainSound::stop()
{
    if (handle == kNoSound)
        return;
    host().sound().stop(handle);
    host().sound().release(handle);
}

} // namespace ferrovane
