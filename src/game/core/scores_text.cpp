/*
 * Turns score tables into text and back. The text is a version line, the count of installed
 * levels, three tables for each level, then the levels that are not installed, uncounted, and a
 * closing bar. A table is a head line with tag, hash and entry count, followed by a line for each
 * entry. Writing ends lines with a line feed but Line looks for a zero, so the caller has to
 * replace one by the other in between. Parsing adds entries to the tables as it goes and stops at
 * the first fault.
 */
#include "game/core/scores_text.h"

#include "base/format.h"
#include "base/text.h"

#include <charconv>
#include <optional>

namespace ferrovane {
namespace {

constexpr std::uint32_t kMajorVersion = 1;
constexpr std::uint32_t kMinorVersion = 2;
/// Stands for an empty code, which would not be a word.
constexpr std::string_view kNoCode = "NCTR";

struct TableKind {
    const char* tag;
    ScoreTable LevelRecord::*table;
    bool hasExtra;
};

// In the order of the file: parseLevel expects these tags one after another, so another order
// would make existing files malformed.
constexpr TableKind kTableKinds[] = {
    {"TA", &LevelRecord::timeAttackScores, false},
    {"CH", &LevelRecord::checkPointScores, false},
    {"FR", &LevelRecord::freeRunScores, true},
};

bool isCode(std::string_view word)
{
    constexpr std::size_t kLongestCode = 5;
    const auto isGraphic = [](unsigned char c) { return c > ' '; };
    return !word.empty() && word.size() <= kLongestCode && std::ranges::all_of(word, isGraphic);
}

// Keeps the line readable, since Line::code refuses whatever isCode refuses: "A B" or a code of
// six letters is written as the fallback.
std::string codeOr(std::string_view code, std::string_view fallback)
{
    return std::string(isCode(code) ? code : fallback);
}

// Entry 7 with 1200 points in 90000 milliseconds, the player's own, with fingerprint 55 and no
// code, becomes "I 7 1200 90000 0 1 55 us NCTR : P1" in a free run table. The other kinds leave
// out the 90000.
std::u16string formatEntry(const ScoreEntry& entry, const TableKind& kind)
{
    std::string fields = formatString("I %u %u ", entry.entryId, entry.score);
    if (kind.hasExtra)
        fields += formatString("%u ", entry.extra);
    fields += formatString("%d %d %u %s %s : ", entry.flag, entry.own, entry.fingerprint,
                           codeOr(entry.wagonsetCode, kDefaultWagonset).c_str(),
                           codeOr(entry.code, kNoCode).c_str());
    // A line feed would end the line inside the name; only a hand-made file can have put one there.
    std::u16string name = entry.playerName;
    std::ranges::replace(name, u'\n', u' ');
    return widenString(fields) + name + u'\n';
}

/// Takes the first line off a text and hands out its words. One that is not as expected spoils the line.
class Line {
public:
    explicit Line(std::u16string_view& text)
        : wide_(text.substr(0, text.find(u'\0'))), narrow_(narrowString(wide_))
    {
        // A line with no zero behind it is unsound. At the end of the text this also ends a loop
        // whose count was too high.
        sound_ = wide_.size() < text.size();
        text.remove_prefix(std::min(wide_.size() + 1, text.size()));
    }

    bool isSound() const { return sound_; }
    void expect(std::string_view wanted) { sound_ &= word() == wanted; }

    std::uint32_t number()
    {
        const std::string_view digits = word();
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
        // An empty, signed or overflowing word spoils the line, and so does "12x", although 12 is
        // returned for it.
        sound_ &= error == std::errc{} && end == digits.end();
        return value;
    }

    std::string code()
    {
        const std::string_view letters = word();
        sound_ &= isCode(letters);
        return std::string(letters);
    }

    /// All that follows the blank behind the last word.
    std::u16string_view rest() const { return wide_.substr(std::min(position_ + 1, wide_.size())); }

private:
    std::string_view word() { return nextToken(" ", narrow_, position_); }

    std::u16string_view wide_;
    std::string narrow_;
    // Found in narrow_ but used in wide_ as well, so narrowString has to give one byte for each
    // unit up to the name.
    std::size_t position_ = 0;
    bool sound_ = true;
};

std::optional<ScoreEntry> parseEntry(Line line, const TableKind& kind)
{
    // The words are taken in the order in which formatEntry writes them. Soundness is asked for
    // once, at the end, because a spoilt line stays spoilt.
    ScoreEntry entry;
    line.expect("I");
    entry.entryId = line.number();
    entry.score = line.number();
    entry.extra = kind.hasExtra ? line.number() : 0;
    entry.flag = line.number() == 1;
    entry.own = line.number() == 1;
    entry.fingerprint = line.number();
    entry.wagonsetCode = line.code();
    if (std::string code = line.code(); code != kNoCode)
        entry.code = std::move(code);
    line.expect(":");
    entry.playerName = line.rest();
    return line.isSound() ? std::optional(std::move(entry)) : std::nullopt;
}

/// The level of that hash, installed or not.
LevelRecord& levelOf(std::uint32_t hash, std::span<LevelRecord> levels,
                     std::vector<LevelRecord>& notInstalled)
{
    if (LevelRecord* level = findLevelByHash(levels, hash))
        return *level;
    if (LevelRecord* level = findLevelByHash(notInstalled, hash))
        return *level;
    // This may move the other records, so a reference from an earlier call must not be kept;
    // parseTable asks anew for each table.
    return notInstalled.emplace_back(LevelRecord{.hash = hash});
}

ScoresFault parseTable(std::u16string_view& text, const TableKind& kind, std::span<LevelRecord> levels,
                       std::vector<LevelRecord>& notInstalled)
{
    Line head(text);
    head.expect(kind.tag);
    const std::uint32_t hash = head.number();
    const std::uint32_t count = head.number();
    if (!head.isSound())
        return ScoresFault::Malformed;

    ScoreTable& table = levelOf(hash, levels, notInstalled).*kind.table;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<ScoreEntry> entry = parseEntry(Line(text), kind);
        if (!entry)
            return ScoresFault::Malformed;
        // Entries added before a malformed line stay in the table.
        table.add(std::move(*entry));
    }
    return ScoresFault::None;
}

ScoresFault parseLevel(std::u16string_view& text, std::span<LevelRecord> levels,
                       std::vector<LevelRecord>& notInstalled)
{
    for (const TableKind& kind : kTableKinds)
        if (const ScoresFault fault = parseTable(text, kind, levels, notInstalled);
            fault != ScoresFault::None)
            return fault;
    return ScoresFault::None;
}

void formatLevel(std::u16string& text, const LevelRecord& level)
{
    for (const TableKind& kind : kTableKinds) {
        const ScoreTable& table = level.*kind.table;
        text += widenString(formatString("%s %u %zu\n", kind.tag, level.hash, table.entries().size()));
        for (const ScoreEntry& entry : table.entries())
            text += formatEntry(entry, kind);
    }
}

} // namespace

std::u16string formatScores(std::span<LevelRecord> levels, std::span<const LevelRecord> notInstalled)
{
    std::u16string text =
        widenString(formatString("V %u %u\nL %zu\n", kMajorVersion, kMinorVersion, levels.size()));
    // Sorts the caller's own tables, not a copy. Those of levels not installed are written in the
    // order they have.
    for (LevelRecord& level : levels) {
        for (const TableKind& kind : kTableKinds)
            (level.*kind.table).sort();
        formatLevel(text, level);
    }
    for (const LevelRecord& level : notInstalled)
        formatLevel(text, level);
    // The bar keeps filler behind the text from passing for another level, as parseScores reads on
    // while it sees "TA ".
    return text + u'|';
}

ScoresFault parseScores(std::u16string_view text, std::span<LevelRecord> levels,
                        std::vector<LevelRecord>& notInstalled)
{
    Line version(text);
    version.expect("V");
    // "V 1 3" is another version and "V 1 x" is malformed. "V 2 x" is another version too, since
    // the wrong major number ends the test before the x is read.
    if (version.number() != kMajorVersion || version.number() != kMinorVersion || !version.isSound())
        return version.isSound() ? ScoresFault::Version : ScoresFault::Malformed;

    Line size(text);
    size.expect("L");
    const std::uint32_t levelCount = size.number();
    if (!size.isSound())
        return ScoresFault::Malformed;

    for (std::uint32_t i = 0; i < levelCount; ++i)
        if (const ScoresFault fault = parseLevel(text, levels, notInstalled); fault != ScoresFault::None)
            return fault;
    // The levels that were not installed when the file was written. Anything else after the counted levels
    // has never been read.
    while (text.starts_with(u"TA "))
        if (const ScoresFault fault = parseLevel(text, levels, notInstalled); fault != ScoresFault::None)
            return fault;
    return ScoresFault::None;
}

} // namespace ferrovane
