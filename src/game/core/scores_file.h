#pragma once

#include "game/core/level_record.h"

#include <cstddef>

namespace ferrovane {

/// Hides the scores from a casual editor. Doing it twice to the file's body gives the body back.
void scrambleScoreBuffer(std::span<std::byte> body);

/// The player's scores on disk: a CRC-32 and a scrambled body of a fixed size.
/// A run never destroys a file that it could not read.
class ScoresFile {
public:
    static constexpr std::size_t kBodySize = 65536;

    ScoresFile();

    const std::string& name() const { return name_; }

    /// Adds the file's entries to the levels' tables. False when the file is there and did not load whole:
    /// the tables keep what came before the fault, and the file is copied beside it under a name of its own
    /// (setAsideName), a block at a time, so that a file of any size is never held whole.
    bool loadScores(std::span<LevelRecord> levels);
    /// False, and the old file stays, when that was neither loaded nor copied or the scores do not fit.
    bool saveScores(std::span<LevelRecord> levels) const;

private:
    std::string name_;
    bool mayReplace_ = false;
    /// Carried through from the file to the next.
    std::vector<LevelRecord> notInstalled_;
};

} // namespace ferrovane
