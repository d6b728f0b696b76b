#pragma once

#include "base/asked_names.h"
#include "game/environment/weather.h"
#include "host/sound.h"

namespace ferrovane {

class RotationAffector;
class WeatherEmitter;

/// Rain and snow as they are seen and heard, coming and going with the weather.
class Precipitation {
public:
    /// Forgets the emitters of the level before, which went with its scene.
    void beginLevel();
    /// Makes the emitter and the sound that the spell's kind needs, unless they are there.
    void startWeatherEffects(const Weather& weather, int maxParticles);
    /// Fades them by the weather's transition, and removes what has faded out.
    void update(const Weather& weather, Transition transition, int maxParticles);

    void stopRainEffects();
    void stopSnowEffects();

private:
    struct RainSound {
        std::string_view name;
        /// The one kind of weather in which it plays.
        WeatherKind kind;
        SoundHandle handle = kNoSound;

        void start();
        void follow(const Weather& weather, Transition transition);
        void stop();
    };

    WeatherEmitter* rainEmitter_ = nullptr;
    WeatherEmitter* snowEmitter_ = nullptr;
    // The spells in which they were made: a shower made anew fades in, whatever fell before it.
    unsigned rainSpell_ = 0;
    unsigned snowSpell_ = 0;
    RotationAffector* snowRotation_ = nullptr;
    std::array<RainSound, 2> sounds_{{{askedSound("ambient/rain_heavy"), WeatherKind::RainWithFog},
                                      {askedSound("ambient/rain_light"), WeatherKind::Rain}}};
};

} // namespace ferrovane
