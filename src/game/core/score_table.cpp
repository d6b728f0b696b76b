/*
 * Keeps the entries of one score table and ranks them. They lie in the order of adding until
 * sort() is called, and a pointer from findOwnEntry holds only until the table changes.
 */
#include "game/core/score_table.h"

#include <algorithm>
#include <tuple>

namespace ferrovane {

bool scoreAscending(const ScoreEntry& a, const ScoreEntry& b)
{
    return std::tie(a.score, b.extra, a.playerName) < std::tie(b.score, a.extra, b.playerName);
}

bool scoreDescending(const ScoreEntry& a, const ScoreEntry& b)
{
    return std::tie(b.score, a.extra, a.playerName) < std::tie(a.score, b.extra, b.playerName);
}

bool ScoreTable::submit(ScoreEntry result)
{
    if (const auto held = std::ranges::find_if(entries_, &ScoreEntry::own); held != entries_.end()) {
        // A tie is not better, so a result equal in score and extra replaces the held one.
        if (beats(*held, result))
            return false;
        // The code has to be taken over before erase, which makes the iterator invalid.
        result.code = held->code;
        entries_.erase(held);
    }
    result.own = true;
    add(std::move(result));
    return true;
}

const ScoreEntry* ScoreTable::findOwnEntry() const
{
    const auto own = std::ranges::find_if(entries_, &ScoreEntry::own);
    return own != entries_.end() ? &*own : nullptr;
}

void ScoreTable::sort()
{
    std::ranges::stable_sort(entries_,
                             sortMode_ == SortMode::LowerIsBetter ? scoreAscending : scoreDescending);
}

bool ScoreTable::beats(const ScoreEntry& held, const ScoreEntry& result) const
{
    if (sortMode_ == SortMode::LowerIsBetter)
        return held.score < result.score;
    return held.score > result.score || (held.score == result.score && held.extra < result.extra);
}

} // namespace ferrovane
