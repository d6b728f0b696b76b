#pragma once

#include "game/core/level_record.h"

namespace ferrovane {

// The text inside the scores file: a version line, the number of levels, and for each level its three
// tables, each a head line and a line an entry. A bar ends it.

/// Sorts the tables on the way. Lines end in a line feed.
std::u16string formatScores(std::span<LevelRecord> levels);

enum class ScoresFault { None, Unreadable, Truncated, Checksum, Version, Malformed, UnknownLevel };

/// Adds the entries to their levels' tables, up to the first fault. Lines end in a zero.
ScoresFault parseScores(std::u16string_view text, std::span<LevelRecord> levels);

} // namespace ferrovane
