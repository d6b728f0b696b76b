/*
 * Picks a level's next kind of weather by weight, draws how long it lasts and tells how far it has
 * taken over. chooseNextWeather compares the spells each kind has had with its weight's share, and
 * hands its pick to startWeather, which alone changes the kinds, counts and times. transition and
 * fogFactor only read them.
 */
#include "game/environment/weather.h"

#include "game/core/module.h"

#include <numeric>
#include <vector>

namespace ferrovane {
namespace {

struct Range {
    double shortest;
    double longest;
};

// As shares of a day
constexpr double kTransition = 0.09;
constexpr Range kFoggySpell{0.2, 0.27};
constexpr Range kClearSpell{0.25, 0.4};

constexpr unsigned kDurationSteps = 1000;

std::array<double, kWeatherKindCount> weightsOf(const LevelVariables& variables)
{
    std::array<double, kWeatherKindCount> weights{};
    for (int k = 0; k < kWeatherKindCount; ++k) {
        // The weight variables must follow SunWeight in the order of WeatherKind.
        const auto weight = static_cast<LevelVariable>(static_cast<int>(LevelVariable::SunWeight) + k);
        weights[k] = std::max(0, variables.integer(weight));
    }
    return weights;
}

template <typename Predicate>
std::vector<WeatherKind> kindsWhere(Predicate holds)
{
    std::vector<WeatherKind> kinds;
    for (int k = 0; k < kWeatherKindCount; ++k)
        if (holds(k))
            kinds.push_back(static_cast<WeatherKind>(k));
    return kinds;
}

WeatherKind pickOne(const std::vector<WeatherKind>& kinds)
{
    if (kinds.empty())
        return WeatherKind::Sun;
    // A lone candidate draws no number from sharedRandom.
    return kinds.size() == 1 ? kinds.front() : kinds[sharedRandom.mtNext() % kinds.size()];
}

} // namespace

void Weather::chooseNextWeather(double now, const LevelVariables& variables)
{
    const auto weights = weightsOf(variables);
    const double total = std::reduce(weights.begin(), weights.end());

    // With weights 3 and 1 and five spells, split 4 and 1, the second kind is due: 1 * 4 < 1 * 5.
    // Before the first spell both sides are 0, so any kind with a weight may come.
    auto candidates = kindsWhere([&](int k) { return kindCounts_[k] * total < weights[k] * changes_; });
    if (candidates.empty())
        candidates = kindsWhere([&](int k) { return weights[k] > 0; });
    startWeather(pickOne(candidates), now, variables.dayDuration());
}

void Weather::startWeather(WeatherKind kind, double now, float dayDuration)
{
    previousKind_ = changes_ == 0 ? kind : kind_;
    kind_ = kind;
    ++changes_;
    ++kindCounts_[static_cast<int>(kind)];

    const Range spell = isFoggyWeather(kind) ? kFoggySpell : kClearSpell;
    // From 0 to 0.999: at 0.5, a foggy spell lasts 0.235 of a day.
    const double share = static_cast<double>(sharedRandom.mtNext() % kDurationSteps) / kDurationSteps;
    kindStart_ = now;
    kindDuration_ = std::lerp(spell.shortest, spell.longest, share) * dayDuration;
}

Transition Weather::transition(double now, const LevelVariables& variables) const
{
    return {now - kindStart_, kTransition * variables.dayDuration()};
}

float Weather::fogFactor(double now, const LevelVariables& variables) const
{
    const float from = isFoggyWeather(previousKind_) ? 1 : 0;
    const float to = isFoggyWeather(kind_) ? 1 : 0;
    return std::lerp(from, to, transition(now, variables).share());
}

} // namespace ferrovane
