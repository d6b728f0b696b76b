/*
 * Checks the game library from outside, first by what its runs leave in the player's folder, then
 * by its symbols and dependencies. In the first test the game runs as a process of its own, and
 * between the two runs the test process reads and changes the same files with the game's own
 * classes.
 */
#include "base/text.h"
#include "game/core/scores_file.h"
#include "support/game_host.h"
#include "support/program.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

TEST(Module, LeavesSettingsAndScoresThatTheNextRunReads)
{
    TestHost host;
    writeBareGame(host.data, {"training", "level001"});
    const auto runGame = [&] {
        const Outcome outcome = runHeadless(host.data.path(), host.user, "wait 3");
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, HasSubstr("package 'intro.pkg' loaded"));
    };

    runGame();
    ASSERT_EQ(host.user.read(ScoresFile().name()).size(), 65540u);
    SettingsFile settings;
    settings.load();
    EXPECT_EQ(settings.getSettingInt("RES_W"), 800);
    LevelCatalog levels;
    levels.buildLevelCatalog(LevelCatalog::kNothingUnlocked);

    // The next run writes both files anew, so what it had not read would be gone.
    settings.setSettingString("RES_W", "+1024");
    settings.setSettingInt("RES_H", 768);
    settings.save();
    levels.findLevelByPackage("training.pkg")->timeAttackScores.submit({.score = 83456});
    levels.saveScores();
    const std::string scores = host.user.read(ScoresFile().name());
    writeBareGame(host.data, {"training", "level001", "level002"});
    runGame();
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of both files.
    EXPECT_TRUE(host.user.read(ScoresFile().name()) != scores);

    settings.load();
    // The plus sign is gone, so the run has parsed the number and written it back; had it ignored
    // the file, the width would be 800 again.
    EXPECT_EQ(settings.getSettingString("RES_W"), "1024");
    levels.buildLevelCatalog(LevelCatalog::kNothingUnlocked);
    EXPECT_EQ(levels.nextLevelPackage("training.pkg"), "level001.pkg");
    EXPECT_FALSE(host.user.has(ScoresFile().name() + ".bad"));
}

TEST(Module, ExportsOneSymbolAndNeedsOnlyBoostFilesystemAndTheRuntimes)
{
    const std::string library = buildFolder() / "libferrovane_game.so";
    EXPECT_EQ(runProgram({"nm", "--dynamic", "--defined-only", "--format=just-symbols", library}).output,
              "interconnect\n");

    const std::string headers = runProgram({"objdump", "--private-headers", library}).output;
    const std::vector<std::string_view> words = splitTokens(" \n", headers);
    // Without this, output that lists no dependency would pass, as the loop would check nothing.
    ASSERT_THAT(words, testing::Contains("NEEDED"));
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i - 1] == "NEEDED") {
            // The pattern has to match the whole name, so the closing .* takes in the version, as
            // in libm.so.6.
            EXPECT_THAT(
                std::string(words[i]),
                MatchesRegex("(lib(boost_filesystem|stdc\\+\\+|m|c|gcc_s|asan|ubsan)\\.so|ld-linux).*"));
        }
    }
}

} // namespace
} // namespace ferrovane::test
