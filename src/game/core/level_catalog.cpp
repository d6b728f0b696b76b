/*
 * Builds the list of levels from the level list and the packages found in the data root, and works
 * out which are open. buildLevelCatalog makes the records, opens them up to the given hash, loads
 * the scores into them, and then opens the successor of each level with the player's own time
 * attack entry. The order matters: scores need records to go into, and the last step reads those
 * scores. Lookups by package name go through indexOf, and a name it does not find ends as null, an
 * empty string or no change.
 */
#include "game/core/level_catalog.h"

#include "base/format.h"
#include "base/text.h"
#include "game/core/file.h"
#include "game/core/key_value_file.h"
#include "game/core/log.h"
#include "game/core/platform.h"
#include "host/module.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ferrovane {
namespace {

// Numbers 0 to 99 are main levels; those from here on are bonus levels.
constexpr int kFirstBonusLevel = 100;
/// The levels' names and the extent of their overview maps.
constexpr char kLevelList[] = "pkg_infos.dat";

/// The two numbers of "4000x3000". What is missing or not finite is 0.
std::pair<float, float> readPair(const KeyValueFile& infos, const std::string& key,
                                 std::string_view separator)
{
    const std::string text = infos.getString(key).value_or("");
    std::size_t position = 0;
    const auto next = [&] {
        const float number = parseLeadingFloat(nextToken(separator, text, position));
        return std::isfinite(number) ? number : 0;
    };
    // A braced list is evaluated from left to right, so the first call takes the text before the
    // separator and the second goes on from the position it left.
    return {next(), next()};
}

LevelRecord describeLevel(int number, const KeyValueFile& infos)
{
    LevelRecord level;
    // The number is padded to three digits: 1 gives "level001", the package "level001.pkg" and the
    // keys "level001_map_size" and "level001_map_off".
    level.name = number == 0 ? "training" : formatString("level%.3d", number);
    level.packageName = level.name + ".pkg";
    level.displayName = infos.getWideString(level.name).value_or(u"");
    level.bonus = number >= kFirstBonusLevel;
    level.hash = levelNameHash(level.packageName);
    std::tie(level.mapWidth, level.mapHeight) = readPair(infos, level.name + "_map_size", "x");
    std::tie(level.mapOffsetX, level.mapOffsetY) = readPair(infos, level.name + "_map_off", ";");
    return level;
}

/// The main levels up to their first gap, then the bonus levels up to theirs.
std::vector<LevelRecord> scanLevels(const KeyValueFile& infos, const std::vector<std::string>& packages)
{
    std::vector<LevelRecord> levels;
    // With packages for 0, 1, 3 and 100, the miss at 2 sets the number to 99 and the loop steps on
    // to 100. The miss at 101 ends the scan, and 3 is not taken.
    for (int number = 0;; ++number) {
        LevelRecord level = describeLevel(number, infos);
        const bool isPackageListed = std::ranges::count(packages, level.packageName) > 0;
        if (isPackageListed)
            levels.push_back(std::move(level));
        else if (level.bonus)
            return levels;
        else
            number = kFirstBonusLevel - 1;
    }
}

/// Without its levels the game offers nothing to play, and the run fails; the player's progress and scores
/// are left as they are for a data root that has them.
void sayNoLevels(const std::string& why)
{
    logMessage(LogKind::Message, "%s: %s; the player's progress and scores are kept as they are",
               kModuleFoundNoLevels, why.c_str());
}

} // namespace

void LevelCatalog::buildLevelCatalog(int unlockedHash)
{
    KeyValueFile infos;
    // On this fault or the next one the records stay as they were, and no scores are loaded.
    if (!infos.read(kLevelList)) {
        sayNoLevels(fileExists(kLevelList)
                        ? formatString("the level list '%s' cannot be read", kLevelList)
                        : formatString("the data root has no level list '%s'", kLevelList));
        return;
    }
    const FileList packages = listFiles(dataRoot() + "*.pkg");
    if (!packages.fault.empty()) {
        sayNoLevels(formatString("the data root '%s' cannot be listed (%s)", dataRoot().c_str(),
                                 packages.fault.c_str()));
        return;
    }

    // This replaces the old records, so pointers to them that were handed out earlier no longer
    // hold.
    records_ = scanLevels(infos, packages.names);
    unlockUpTo(unlockedHash);
    scoresFile_.loadScores(records_);
    // A score opens the next level whether or not the scored level is open itself. The loop
    // changes flags but never the vector's size, so its references stay valid.
    for (const LevelRecord& level : records_)
        if (level.timeAttackScores.findOwnEntry())
            unlockNextLevel(level.packageName);
}

const LevelRecord* LevelCatalog::recordAt(std::size_t index) const
{
    return index < records_.size() ? &records_[index] : nullptr;
}

LevelRecord* LevelCatalog::findLevelByPackage(std::string_view packageName)
{
    const std::size_t index = indexOf(packageName);
    return index < records_.size() ? &records_[index] : nullptr;
}

void LevelCatalog::unlockNextLevel(std::string_view packageName)
{
    const std::size_t next = indexOf(packageName) + 1;
    // An unknown package gives the size plus one and stops here. A level that is already open
    // stops here too, or finishing an early level again would pull unlockedCount_ back.
    if (next >= records_.size() || records_[next].bonus || records_[next].enabled)
        return;
    records_[next].enabled = true;
    // Opening the record at index 3 makes the count 4.
    unlockedCount_ = next + 1;
}

std::string LevelCatalog::nextLevelPackage(std::string_view packageName) const
{
    // For the last level or an unknown package the index is past the end, and recordAt answers
    // null.
    const LevelRecord* next = recordAt(indexOf(packageName) + 1);
    return next && next->enabled ? next->packageName : "";
}

std::size_t LevelCatalog::indexOf(std::string_view packageName) const
{
    return std::ranges::find(records_, packageName, &LevelRecord::packageName) - records_.begin();
}

// A hash that names no level must not lock the player out of the first.
void LevelCatalog::unlockUpTo(int unlockedHash)
{
    // The hash comes in signed while the records hold it unsigned; the cast makes the two
    // comparable without changing its bits.
    const LevelRecord* last = findLevelByHash(records_, static_cast<std::uint32_t>(unlockedHash));
    // A match at index 2 opens 3 levels. Without a match it is 1, or 0 when there are no records,
    // since the span below must not be longer than the vector.
    unlockedCount_ = last ? last - records_.data() + 1 : std::min<std::size_t>(records_.size(), 1);
    for (LevelRecord& level : std::span(records_).first(unlockedCount_))
        level.enabled = true;
}

} // namespace ferrovane
