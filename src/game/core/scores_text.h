#pragma once

#include "game/core/level_record.h"

namespace ferrovane {

// The text inside the scores file: a version line, the number of levels, and for each level its three
// tables, each a head line and a line an entry. A bar ends it.
//
// The tables of levels that are not installed, such as those of a fuller data root played before, follow the
// installed levels' and are carried from run to run: switching data roots costs no record. The number of
// levels counts the installed ones only, so that a reader that knows no more than those reads them alone.

/// Sorts the installed levels' tables on the way. Lines end in a line feed.
std::u16string formatScores(std::span<LevelRecord> levels, std::span<const LevelRecord> notInstalled = {});

enum class ScoresFault { None, Unreadable, Truncated, Checksum, Version, Malformed };

/// Adds the entries to their levels' tables, up to the first fault; those of a level that is not installed
/// go to a record of its own among notInstalled. Lines end in a zero.
ScoresFault parseScores(std::u16string_view text, std::span<LevelRecord> levels,
                        std::vector<LevelRecord>& notInstalled);

} // namespace ferrovane
