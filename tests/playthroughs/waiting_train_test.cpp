// A train that waits at its entry holds its own signal, and no other: the signals beyond the points that it
// would take stay the player's to set.

#include "base/format.h"
#include "playthroughs/observations.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using namespace script;

struct EntryWait {
    const char* level;
    int steps;
    /// Where the first train comes in, and a platform signal at the far end of the points that it waits for.
    const char* entrySignal;
    const char* platformSignal;

    friend void PrintTo(const EntryWait& wait, std::ostream* out) { *out << wait.level; }
};

std::string cursorOn(const char* signal)
{
    return formatString("aim ms:click_%s\nwait 0.2\nprint cursor\n", signal);
}

struct AWaitingTrain : testing::TestWithParam<EntryWait> {};

TEST_P(AWaitingTrain, LeavesTheSignalsBeyondThePointsToThePlayer)
{
    const EntryWait& wait = GetParam();
    const TempFolder player;
    unlockEveryLevel(player);
    std::string lines = toMainMenu() + toLevelSelect(GameMode::TimeAttack);
    for (int i = 0; i < wait.steps; ++i)
        lines += selectNextLevel();
    lines += startLevel() + "wait 15\n" + cursorOn(wait.entrySignal) + cursorOn(wait.platformSignal) +
             "key mbtn_0\n" + cursorOn(wait.platformSignal);

    EXPECT_THAT(printed(playThrough(player, lines), "cursor"),
                testing::ElementsAre("ui/cursors/semaphore_red", "ui/cursors/semaphore_green",
                                     "ui/cursors/semaphore_red"))
        << "the train waits at its red entry, and the platform signal beyond the points turns red at a click";
}

INSTANTIATE_TEST_SUITE_P(StarterLevels, AWaitingTrain,
                         testing::Values(EntryWait{"level001", 1, "west_loop-west", "front_loop-west"},
                                         EntryWait{"level002", 2, "west_town-west", "main_town-west"}),
                         [](const auto& wait) { return std::string(wait.param.level); });

} // namespace
} // namespace ferrovane::test
