#pragma once

#include "base/player_files.h"
#include "game/core/level_record.h"
#include "game/core/scores_file.h"

namespace ferrovane {

/// The levels that the data root holds, in playing order, with the player's scores and progress.
/// A record stays where it is from buildLevelCatalog to clear. Every search answers null for no match.
class LevelCatalog {
public:
    static constexpr int kNothingUnlocked = -1;

    /// Finds the levels and loads their scores. Open to play are those up to the level of that hash, else
    /// the first, and each that follows a level finished in time attack.
    void buildLevelCatalog(int unlockedHash);
    /// False when the file was left as it was.
    bool saveScores() { return scoresFile_.saveScores(records_); }
    const std::string& scoresFileName() const { return scoresFile_.name(); }
    void clear() { records_.clear(); }

    const std::vector<LevelRecord>& records() const { return records_; }
    std::size_t unlockedCount() const { return unlockedCount_; }
    const LevelRecord* recordAt(std::size_t index) const;
    LevelRecord* findLevelByPackage(std::string_view packageName);

    void unlockNextLevel(std::string_view packageName);
    /// Empty unless the level after that one is open.
    std::string nextLevelPackage(std::string_view packageName) const;

private:
    /// The number of records when there is no such level.
    std::size_t indexOf(std::string_view packageName) const;
    void unlockUpTo(int unlockedHash);

    ScoresFile scoresFile_;
    std::vector<LevelRecord> records_;
    std::size_t unlockedCount_ = 0;
};

} // namespace ferrovane
