// Every save of a player's file, with each of its allocations failing in turn: the old file stays byte for
// byte until the new one is whole, and a file that kept its old bytes is said. So does a file whose reading
// at start-up failed on the way.

#include "base/player_files.h"
#include "base/random.h"
#include "base/text.h"
#include "game/app/tutorial.h"
#include "game/core/guard.h"
#include "game/core/scores_file.h"
#include "game/core/settings_file.h"
#include "game/core/ui_strings.h"
#include "out_of_memory/failing_allocator.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <functional>

namespace ferrovane::test {
namespace {

struct Fault {
    long nth;
    bool onward;
};

struct Saved {
    std::string old;
    std::string bytes;
    bool hasFailed = false;
    /// Why the run would end with status 1.
    std::optional<std::string> failure;
    int drafts = 0;
};

/// Writes the old file, loads it, changes what it holds, and saves it as the game's end does, under the
/// fault if there is one. The change and the filler of the scores are the same at every call.
using Scenario = std::function<void(TestHost& bed, Saved& saved, const std::function<void()>& arm)>;

void saveScores(TestHost& bed, Saved& saved, const std::function<void()>& arm)
{
    const auto twoLevels = [] { return std::vector<LevelRecord>{{.hash = 11}, {.hash = 4000000000}}; };
    std::vector<LevelRecord> before = twoLevels();
    ScoresFile first;
    first.loadScores(before);
    before[0].timeAttackScores.add({.score = 95000, .playerName = u"Ada", .own = true});
    random15::srand(1);
    first.saveScores(before);
    saved.old = bed.user.read(first.name());

    ScoresFile file;
    std::vector<LevelRecord> levels = twoLevels();
    file.loadScores(levels);
    levels[1].checkPointScores.submit({.score = 12, .playerName = u"Ada"});
    random15::srand(1);
    arm();
    guardedSave(file.name(), [&] { file.saveScores(levels); });
}

void saveSettings(TestHost& bed, Saved& saved, const std::function<void()>& arm)
{
    SettingsFile settings;
    bed.user.write(settings.name(), "\xFF\xFE" + std::string("V\0O\0L\0U\0M\0E\0=\0005\0\r\0\n\0", 20));
    saved.old = bed.user.read(settings.name());
    settings.load();
    settings.setSettingString("VOLUME", "7");
    settings.setSettingString("MUSIC VOLUME", "40");
    arm();
    guardedSave(settings.name(), [&] { settings.save(); });
}

void saveTutorial(TestHost& bed, Saved& saved, const std::function<void()>& arm)
{
    bed.data.write("tutorial.dat", "tutorial 0 off 300 IDR_TUT_A none\nopen was:1\nclose timeout:5\n"
                                   "tutorial 1 off 300 IDR_TUT_B none\nopen was:0\nclose timeout:5\n");
    bed.user.write(kTutorialStateFile, "1\n0 3\n\n1 0\n"); // its blank line is not written again
    saved.old = bed.user.read(kTutorialStateFile);
    const UiStringTable strings;
    Tutorial tutorial(strings);
    tutorial.init();
    arm();
    guardedSave(kTutorialStateFile, [&] { tutorial.shutdown(); });
}

void saveEngineSettings(TestHost& bed, Saved& saved, const std::function<void()>& arm)
{
    bed.user.write("engine.cfg", "mouse_sensitivity 1.5\nv_mouse_reverse 1\n");
    saved.old = bed.user.read("engine.cfg");
    bed.engine.loadPreferences();
    bed.engine.input().setMouseSensitivity(2.5f);
    arm();
    bed.engine.savePreferences();
}

int draftsIn(const TempFolder& folder)
{
    int drafts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        drafts += entry.path().filename().string().ends_with(".new") ? 1 : 0;
    return drafts;
}

Saved run(const Scenario& scenario, const std::string& name, std::optional<Fault> fault)
{
    TestHost bed;
    Saved saved;
    std::optional<FailingAllocation> failing;
    scenario(bed, saved, [&] {
        if (fault)
            failing.emplace(fault->nth, fault->onward);
    });
    saved.hasFailed = failing && failing->hasFailed();
    failing.reset();
    saved.bytes = bed.user.read(name);
    saved.failure = bed.engine.log().failure();
    saved.drafts = draftsIn(bed.user);
    return saved;
}

TEST(OutOfMemory, ASaveThatFailsAtAnyOfItsAllocationsKeepsTheOldFileByteForByteAndSaysSo)
{
    const struct {
        std::string file;
        Scenario scenario;
    } saves[] = {
        {ScoresFile().name(), saveScores},
        {SettingsFile().name(), saveSettings},
        {std::string(kTutorialStateFile), saveTutorial},
        {"engine.cfg", saveEngineSettings},
    };
    for (const auto& [file, scenario] : saves) {
        SCOPED_TRACE(file);
        const Saved whole = run(scenario, file, std::nullopt);
        ASSERT_NE(whole.bytes, whole.old);
        ASSERT_FALSE(whole.failure) << *whole.failure;

        for (const bool onward : {false, true}) {
            int keptOld = 0;
            long nth = 0;
            for (;; ++nth) {
                SCOPED_TRACE(testing::Message() << "allocation " << nth << (onward ? " and on" : ""));
                const Saved saved = run(scenario, file, Fault{nth, onward});
                if (!saved.hasFailed) {
                    EXPECT_EQ(saved.bytes, whole.bytes);
                    break;
                }
                EXPECT_TRUE(saved.bytes == saved.old || saved.bytes == whole.bytes) << saved.bytes.size();
                EXPECT_EQ(saved.drafts, 0);
                if (saved.bytes == saved.old) {
                    ++keptOld;
                    EXPECT_TRUE(saved.failure) << "a file that was not saved went unsaid";
                }
            }
            // Every allocation of the save before its file took the old one's place.
            EXPECT_GT(keptOld, 2);
            std::cout << file << (onward ? ", failing from then on" : ", one failing") << ": " << nth
                      << " allocations, " << keptOld << " of them kept the old file\n";
        }
    }
}

/// Reads a player's file at start-up, under the fault from the start of the reading, and saves it again at
/// the end as the game does after a start-up that failed. The file holds nothing that the save would change.
using Reading = std::function<void(TestHost& bed, const std::function<void()>& arm)>;

void readSettings(TestHost& bed, const std::function<void()>& arm)
{
    SettingsFile settings;
    bed.user.write(settings.name(),
                   "\xFF\xFE" + std::string("A\0=\0001\0\r\0\n\0V\0O\0L\0U\0M\0E\0=\0005\0\r\0\n\0", 30));
    arm();
    guarded([&] { settings.load(); });
    guardedSave(settings.name(), [&] { settings.save(); });
}

void readTutorial(TestHost& bed, const std::function<void()>& arm)
{
    bed.data.write("tutorial.dat", "tutorial 0 off 300 IDR_TUT_A none\nopen was:1\nclose timeout:5\n"
                                   "tutorial 1 off 300 IDR_TUT_B none\nopen was:0\nclose timeout:5\n");
    bed.user.write(kTutorialStateFile, "1\n0 3\n1 3\n"); // both steps done
    const UiStringTable strings;
    Tutorial tutorial(strings);
    arm();
    guarded([&] { tutorial.init(); });
    guardedSave(kTutorialStateFile, [&] { tutorial.shutdown(); });
}

TEST(OutOfMemory, AStartUpThatFailsWhileReadingAPlayersFileNeverSavesLessOfIt)
{
    const struct {
        std::string file;
        Reading reading;
    } readings[] = {
        {SettingsFile().name(), readSettings},
        {std::string(kTutorialStateFile), readTutorial},
    };
    for (const auto& [file, reading] : readings) {
        SCOPED_TRACE(file);
        long nth = 0;
        for (;; ++nth) {
            SCOPED_TRACE(testing::Message() << "allocation " << nth);
            TestHost bed;
            std::string old;
            std::optional<FailingAllocation> failing;
            reading(bed, [&] {
                old = bed.user.read(file);
                failing.emplace(nth, false);
            });
            const bool hasFailed = failing->hasFailed();
            failing.reset();
            if (!hasFailed)
                break;
            EXPECT_EQ(bed.user.read(file), old);
        }
        EXPECT_GT(nth, 10) << "the reading made hardly any allocations";
    }
}

TEST(OutOfMemory, LeavesNothingForTheGuardToLetOutWhenItsOwnLogLineCannotBeKept)
{
    TestHost bed;
    {
        const FailingAllocation failing(0, true);
        guarded([] { throw std::bad_alloc(); });
        guardedSave("ann_scores.dat", [] { throw std::bad_alloc(); });
    }
    EXPECT_FALSE(moduleRunning);
    EXPECT_TRUE(bed.engine.log().failure()) << "the run would have ended well";
}

} // namespace
} // namespace ferrovane::test
