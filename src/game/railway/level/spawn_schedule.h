#pragma once

#include "base/random.h"

#include <optional>
#include <vector>

namespace ferrovane {

class LevelRules;
struct IoPair;
struct PredefTrain;

inline constexpr double kSecondsPerHour = 3600;

struct ScheduleEntry {
    /// In seconds of spawn time: the level's time, less the delays and pauses of spawning.
    float time = 0;
    const IoPair* pair = nullptr;
    const PredefTrain* train = nullptr;
};

/// The timetable of the timed modes. It is the same in every round of a level, so that scores compare.
class SpawnSchedule {
public:
    explicit SpawnSchedule(const LevelRules& rules) : rules_(&rules) {}

    /// Takes the earliest train that is due and has room to appear.
    std::optional<ScheduleEntry> pop(float spawnTime);
    /// Makes an exit's icon blink while a train is about to come out of it.
    void updateExitBlink() const;

private:
    static constexpr std::uint32_t kSeed = 999;

    void build();
    std::size_t randomBelow(std::size_t limit);

    const LevelRules* rules_;
    /// The earliest is the last.
    std::vector<ScheduleEntry> entries_;
    RandomGenerator random_{kSeed};
    float now_ = 0;
    bool mismatchReported_ = false;
};

} // namespace ferrovane
