#pragma once

#include "game/environment/level_variables.h"

namespace ferrovane {

enum class WeatherKind { Sun, Fog, Rain, RainWithFog, Snow, SnowWithFog };
inline constexpr int kWeatherKindCount = 6;

constexpr bool isFoggyWeather(WeatherKind kind)
{
    return static_cast<int>(kind) % 2 == 1;
}
constexpr bool isRainyWeather(WeatherKind kind)
{
    return kind == WeatherKind::Rain || kind == WeatherKind::RainWithFog;
}
constexpr bool isSnowyWeather(WeatherKind kind)
{
    return kind == WeatherKind::Snow || kind == WeatherKind::SnowWithFog;
}

/// How far a kind of weather has taken over from the one before it.
struct Transition {
    /// In seconds.
    double elapsed = 0;
    double length = 1;

    bool isOver() const { return elapsed > length; }
    /// From 0 to 1.
    float share() const { return static_cast<float>(clampDouble(elapsed / length, 0, 1)); }
};

/// One level's run of weather: which kind it is, since when, and which comes next. Times are the level's.
class Weather {
public:
    WeatherKind kind() const { return kind_; }
    /// For a level's first kind, that kind itself.
    WeatherKind previousKind() const { return previousKind_; }
    /// How many kinds have been started; one may follow itself.
    unsigned changes() const { return changes_; }

    bool isOver(double now) const { return kindStart_ + kindDuration_ < now; }
    /// Starts one of the kinds that have had less than their weight's share so far.
    void chooseNextWeather(double now, const LevelVariables& variables);

    Transition transition(double now, const LevelVariables& variables) const;
    /// 0 in clear weather, 1 in fog, and in between while one gives way to the other.
    float fogFactor(double now, const LevelVariables& variables) const;

private:
    void startWeather(WeatherKind kind, double now, float dayDuration);

    WeatherKind kind_ = WeatherKind::Sun;
    WeatherKind previousKind_ = WeatherKind::Sun;
    unsigned changes_ = 0;
    std::array<unsigned, kWeatherKindCount> kindCounts_{};
    double kindStart_ = 0;
    double kindDuration_ = 0;
};

} // namespace ferrovane
