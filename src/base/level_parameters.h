#pragma once

#include <climits>
#include <string_view>

namespace ferrovane {

/// A key of a level's [params] and the whole numbers that the game takes for it. The game skips a line
/// whose number lies outside, and the packer refuses it, so that a level plays as its author wrote it.
struct LevelParameterRange {
    std::string_view key;
    int lowest = INT_MIN;
    int highest = INT_MAX;
};

// Three of them divide, and the trains of an hour and a half are planned at once.
inline constexpr LevelParameterRange kLevelParameterRanges[] = {
    {"concurrent_trains", 0},  {"hour_train_freq", 1, 36000},
    {"delayed_spawn_sec"},     {"init_countdown_sec"},
    {"init_exit_done_sec"},    {"min_exit_done_sec"},
    {"time_bonus_off_min", 1}, {"passmark", 1},
    {"min_spawn_range"},       {"target_done_sec"},
};

} // namespace ferrovane
