#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane {

inline constexpr std::string_view kDefaultWagonset = "us";

struct ScoreEntry {
    /// Milliseconds in time attack and check point, points in free run.
    std::uint32_t score = 0;
    /// In free run the milliseconds played; otherwise 0.
    std::uint32_t extra = 0;
    /// Of the data that the round was played with.
    std::uint32_t fingerprint = 0;
    std::u16string playerName;
    std::string wagonsetCode{kDefaultWagonset};
    /// Whether this is the local player's entry.
    bool own = false;

    // These three only travel through the scores file.
    std::uint32_t entryId = 0;
    std::string code;
    bool flag = false;

    friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

// Whether a goes before b. Equal scores are ranked by their extra, the other way round, and then by name.
bool scoreAscending(const ScoreEntry& a, const ScoreEntry& b);
bool scoreDescending(const ScoreEntry& a, const ScoreEntry& b);

/// The results of one level in one mode. The local player has one entry at most: the best.
class ScoreTable {
public:
    enum class SortMode { LowerIsBetter, HigherIsBetter };

    explicit ScoreTable(SortMode sortMode) : sortMode_(sortMode) {}

    const std::vector<ScoreEntry>& entries() const { return entries_; }
    void add(ScoreEntry entry) { entries_.push_back(std::move(entry)); }
    /// Makes the result the local player's entry, unless the present one is better. Answers whether it did.
    bool submit(ScoreEntry result);
    /// Null when the local player has no result.
    const ScoreEntry* findOwnEntry() const;
    /// The best first.
    void sort();

private:
    bool beats(const ScoreEntry& held, const ScoreEntry& result) const;

    SortMode sortMode_;
    std::vector<ScoreEntry> entries_;
};

} // namespace ferrovane
