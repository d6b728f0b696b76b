/*
 * Keeps the accounts of the running level and moves it on by one frame. update ticks the clock
 * before spawning, the exit icons and the idle rule read the time. book and addTimeBonus both end
 * in addPoints or addSeconds, which change the account first and then tell the HUD, if there is
 * one.
 */
#include "game/railway/level/level_rules.h"

#include "game/core/module.h"
#include "game/railway/level_hud.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// Until a level's file says otherwise.
constexpr double kIdleCountdown = 60;
/// After half an hour without a click, a free run pauses itself.
constexpr float kIdleSeconds = 1800;

} // namespace

LevelRules& LevelRules::instance()
{
    static LevelRules rules;
    return rules;
}

void LevelRules::reset()
{
    ioDefinitions = {};
    targets = {};
    ioPairs.clear();
    predefTrains.clear();
    // A fresh schedule starts again from the fixed seed and drops the entries that point at the
    // pairs and trains cleared above.
    schedule_ = SpawnSchedule(*this);
    params = {};
    setTimeSource(&host().clock());

    spawnMode = SpawnMode::FreeRun;
    hud = nullptr;
    running = false;
    finished = false;
    score = 0;
    spawnedCount = 0;
    pauseBits = 0;
    spawnOffset = 0;
    countdownEnd = kIdleCountdown;
    lastActionTime = 0;
}

void LevelRules::update()
{
    if (!running)
        return;
    tick();
    updateSpawning();
    schedule_.updateExitBlink();
    applyIdleRule();
}

void LevelRules::applyIdleRule()
{
    if (hud && spawnMode == SpawnMode::FreeRun && lastActionTime + kIdleSeconds < elapsed()) {
        hud->requestGameMenu();
        // This restarts the wait; without it the menu would be requested again in the next frame.
        markPlayerAction();
    }
}

void LevelRules::addPoints(int points)
{
    score += points;
    if (hud)
        hud->showScoreDelta(points, 0);
}

void LevelRules::addSeconds(int seconds)
{
    countdownEnd += seconds;
    if (hud)
        hud->showScoreDelta(0, seconds);
}

void LevelRules::book(ScoreEvent event)
{
    addPoints(event.points);
    addSeconds(event.seconds);
}

int LevelRules::addTimeBonus(int seconds)
{
    // The two negative constants are markers, so neither can be given as a real number of seconds.
    const int bonus = seconds == kExitBonus     ? exitBonus()
                      : seconds == kTargetBonus ? params.targetDoneSec
                                                : seconds;
    addSeconds(bonus);
    return bonus;
}

int LevelRules::exitBonus() const
{
    const double initial = params.initExitDoneSec;
    // From 60 down to 20 over 10 minutes, the decline after 150 seconds is 40 * 150 / 600 = 10,
    // which leaves 50. After 600 seconds the minimum holds.
    const double decline = (initial - params.minExitDoneSec) * elapsed() / (params.timeBonusOffMin * 60.0);
    return std::max(truncateToInt(initial - std::trunc(decline)), params.minExitDoneSec);
}

} // namespace ferrovane
