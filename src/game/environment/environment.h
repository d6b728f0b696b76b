#pragma once

#include "game/core/frame_clock.h"
#include "game/environment/level_lighting.h"
#include "game/environment/precipitation.h"

#include <functional>

namespace ferrovane {

/// A level's day and weather. Making and destroying it calls no host.
class Environment {
public:
    /// Gets the time of day and the fog factor, each from 0 to 1, or kOff where there is none.
    using TrainLights = std::function<void(float dayFraction, float fogFactor)>;
    static constexpr float kOff = -1;

    /// Day and weather stand still whenever the level's clock does.
    Environment(const FrameClock& levelClock, TrainLights setTrainLights);
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment();

    void registerEnvironmentCvars();
    /// For a scene that is ready. Runs "level_def.sc" and the level's own script, and starts its first day.
    /// The name is the package's, up to its first dot.
    void setupLevelEnvironment(std::string_view levelName);
    /// Once a frame while the scene runs. A level without a sun has neither day nor weather.
    void updateEnvironment();

    // Both are due before the scene goes.
    void stopRainEffects() { precipitation_.stopRainEffects(); }
    void stopSnowEffects() { precipitation_.stopSnowEffects(); }

    const Weather& weather() const { return weather_; }

private:
    void resetLevelEnvironment(std::string_view levelName);
    void switchEffects(bool on);
    void updateWeather();
    void startNextWeather();
    void updateDaylight();
    void updateFog(Colour32 clearColour, float fogFactor);
    void updateDayFade(float timeOfDay);

    double now() const { return levelClock_.totalTime(); }
    int maxWeatherParticles() const;

    const FrameClock& levelClock_;
    TrainLights setTrainLights_;

    LevelVariables variables_;
    const CvarRecord* useEffectsVar_ = nullptr;
    const CvarRecord* maxParticlesVar_ = nullptr;
    const CvarRecord* renderModeVar_ = nullptr;
    bool effectsOn_ = false;

    LevelLighting lighting_;
    Weather weather_;
    Precipitation precipitation_;
    double dayStart_ = 0;
    /// Dims the sun around its jump from the evening horizon to the morning's.
    float dayFade_ = 1;
};

/// The application's environment, for as long as that exists.
inline Environment* currentEnvironment = nullptr;

} // namespace ferrovane
