#pragma once

#include "game/core/score_table.h"

#include <algorithm>
#include <span>

namespace ferrovane {

enum class GameMode : int { TimeAttack, CheckPoint, FreeRun, NewFreeRun };

struct LevelRecord {
    /// Such as "level001.pkg".
    std::string packageName;
    /// Such as "level001".
    std::string name;
    std::u16string displayName;
    /// Whether it may be started.
    bool enabled = false;
    /// Finishing the level before a bonus level does not unlock it.
    bool bonus = false;
    /// Of the package's name; how the player's files refer to the level.
    std::uint32_t hash = 0;

    // The part of the world that the overview map shows, along X and Z.
    float mapWidth = 0;
    float mapHeight = 0;
    float mapOffsetX = 0;
    float mapOffsetY = 0;

    ScoreTable timeAttackScores{ScoreTable::SortMode::LowerIsBetter};
    ScoreTable checkPointScores{ScoreTable::SortMode::HigherIsBetter};
    ScoreTable freeRunScores{ScoreTable::SortMode::HigherIsBetter};
};

/// Null when no level has that hash.
inline LevelRecord* findLevelByHash(std::span<LevelRecord> levels, std::uint32_t hash)
{
    const auto level = std::ranges::find(levels, hash, &LevelRecord::hash);
    return level != levels.end() ? &*level : nullptr;
}

} // namespace ferrovane
