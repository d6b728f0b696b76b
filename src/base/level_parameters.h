#pragma once

#include <climits>
#include <string_view>

namespace ferrovane {

/// What a level's [params] say. The defaults serve a level that leaves a key out.
struct LevelParams {
    int concurrentTrains = 10;
    int hourTrainFreq = 60;
    int delayedSpawnSec = 0;
    int initCountdownSec = 300;
    // The exit bonus falls from the first to the second number of seconds within the third's minutes.
    int initExitDoneSec = 90;
    int minExitDoneSec = 15;
    int timeBonusOffMin = 10;
    int passmark = 10;
    /// Free run starts its search for a pair among at least this many.
    int minSpawnRange = 1000;
    int targetDoneSec = 60;
};

/// A key of a level's [params], where it goes, and the whole numbers that the game takes for it. The game
/// skips a line whose number lies outside, and the packer refuses it, so that a level plays as its author
/// wrote it.
struct LevelParameterRange {
    std::string_view key;
    int LevelParams::*field;
    int lowest = INT_MIN;
    int highest = INT_MAX;
};

// Three of them divide, and the trains of an hour and a half are planned at once.
inline constexpr LevelParameterRange kLevelParameterRanges[] = {
    {"concurrent_trains", &LevelParams::concurrentTrains, 0},
    {"hour_train_freq", &LevelParams::hourTrainFreq, 1, 36000},
    {"delayed_spawn_sec", &LevelParams::delayedSpawnSec},
    {"init_countdown_sec", &LevelParams::initCountdownSec},
    {"init_exit_done_sec", &LevelParams::initExitDoneSec},
    {"min_exit_done_sec", &LevelParams::minExitDoneSec},
    {"time_bonus_off_min", &LevelParams::timeBonusOffMin, 1},
    {"passmark", &LevelParams::passmark, 1},
    {"min_spawn_range", &LevelParams::minSpawnRange},
    {"target_done_sec", &LevelParams::targetDoneSec},
};

} // namespace ferrovane
