/*
 * Drives single trains over small layouts and checks what each outcome does to the score, the
 * popups, the sounds and the tutorial events. Rails, signals and clips go in before load(), while
 * spawns and clicks come after it. Tests that compare popups clear them after the spawn, so that
 * the list holds just the later charges.
 */
#include "game/railway/yards.h"

namespace ferrovane::test {
namespace {

TEST(Scoring, OnlyTheNextStationCounts)
{
    Layout yard;
    loadLineWithRedSignal(yard, "[target_defs]\ntg1 railB\ntg2 railA\n");
    const Train& train = yard.spawn("diesel", "railIn", "railOut tg1 tg9 tg2");
    EXPECT_EQ(yard.logged("'tg9'"), 1);
    ASSERT_TRUE(yard.runUntilStopped(train));
    yard.run(1s);
    // The train stands on railA, the segment of tg2, but its next station is tg1 on railB, so the
    // score holds just the -1 for entering.
    EXPECT_EQ(yard.rules.score, -1);

    // Its exit stays shut to it, which stops it at its first station.
    yard.clickSignal("sem1");
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_EQ(yard.rules.score, 0);
    EXPECT_TRUE(train.infoView().hasTargets());
}

TEST(Scoring, ACountdownThatRunsOutCostsOnce)
{
    Layout yard;
    yard.data.writeSound("timeout_done", 1);
    loadLineWithRedSignal(yard);
    const Train& train = yard.spawn("diesel", "railIn", "railOut tm20");
    EXPECT_EQ(yard.onlooker.lastNotice.value, kAnyTrain | kCountdownTrain);
    yard.onlooker.popups.clear();

    // The countdown of 20 reads 0 for a last second before it is charged: nothing is lost at 20.9
    // s, and the penalty falls by 21.1 s. After that it reads -1, and ten more seconds bring no
    // second charge.
    yard.run(20.9s);
    EXPECT_EQ(train.infoView().countdownRemaining(), 0);
    EXPECT_EQ(yard.onlooker.popups, Popups{});
    yard.run(0.2s);
    EXPECT_EQ(yard.playing("timeout_done"), 1);
    yard.run(10s);
    EXPECT_EQ(train.infoView().countdownRemaining(), -1);
    EXPECT_EQ(yard.onlooker.popups, (Popups{{-3, 0}, {0, -60}}));
}

// New free run shows no stations, so it keeps quiet about them; a train that leaves is heard in every mode.
TEST(Scoring, AStationCallIsHeardUnlessTheModeHasNoTasks)
{
    for (const SpawnMode mode : {SpawnMode::FreeRun, SpawnMode::NewFreeRun}) {
        Layout yard;
        for (const char* sound : {"target_done", "exit_done"})
            yard.data.writeSound(sound, 60);
        addPlainLine(yard);
        yard.addSignal("sem1|railA|railB");
        yard.load(kLinePortals + "[target_defs]\ntg1 railA\n", mode);
        yard.clickSignal("sem1");
        const Train& train = yard.spawn("diesel", "railIn", "railOut tg1");

        ASSERT_TRUE(yard.runUntilStopped(train));
        EXPECT_EQ(yard.rules.score, 0) << "-1 for entering, +1 for the station";
        EXPECT_EQ(yard.playing("target_done"), mode == SpawnMode::NewFreeRun ? 0 : 1);
        EXPECT_EQ(yard.playing("exit_done"), 0);

        yard.clickSignal("sem1");
        ASSERT_TRUE(yard.runUntil([&] { return train.isFinished(); }, 1min));
        EXPECT_EQ(yard.playing("exit_done"), 1);
    }
}

TEST(Scoring, ACountdownEndsWithTheRun)
{
    Layout yard;
    addPlainLine(yard);
    yard.load(kLinePortals);
    yard.spawn("diesel", "railIn", "railOut tm20");
    ASSERT_TRUE(yard.runUntilEmpty());
    // The yard empties after the 21 s at which a countdown of 20 would cost 3 points, yet the
    // score ends above zero.
    EXPECT_GT(yard.rules.elapsed(), 25);
    EXPECT_EQ(yard.rules.score, 1);
}

TEST(Scoring, ABiohazardTrainPaysForEachStopAndForBeingReversedInMotion)
{
    Layout yard;
    addPlainLine(yard);
    yard.addSignal("sem0|railIn|railA");
    yard.addSignal("sem1|railB|railOut");
    yard.load(kLinePortals + "[target_defs]\ntg1 railB\n");
    yard.clickSignal("sem1");
    Train& train = yard.spawn("hazard", "railIn", "railOut tg1 tm5");
    EXPECT_TRUE(yard.onlooker.lastNotice.value & kBiohazardTrain);
    EXPECT_FALSE(train.infoView().hasTargets());
    yard.onlooker.popups.clear();

    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_EQ(yard.onlooker.popups, Popups{}) << "it may wait in its entry";

    // Nobody has clicked sem0 so far, yet it holds the train: the spawn shuts the signal at the
    // end of the entry, and this click opens it.
    yard.clickSignal("sem0");
    ASSERT_TRUE(yard.runUntilStopped(train));
    yard.run(10s);
    // This click meets a standing train and costs nothing. The later one catches it in motion,
    // which adds {-1, 0} and {0, -20} before the next stop is charged in full again.
    yard.network.onTrainClicked(train);
    EXPECT_EQ(yard.onlooker.popups, (Popups{{-5, 0}, {0, -180}}));

    yard.run(10s);
    yard.network.onTrainClicked(train);
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_EQ(yard.onlooker.popups, (Popups{{-5, 0}, {0, -180}, {-1, 0}, {0, -20}, {-5, 0}, {0, -180}}));
}

TEST(Scoring, TheExitBonusFallsToItsFloor)
{
    Layout yard;
    yard.load("");
    for (const auto& [elapsed, bonus] : {std::pair{0, 90}, {300, 53}, {601, 15}, {100000, 15}}) {
        // Moving the start back gives any elapsed time without running frames. The values fit a
        // straight fall from 90 to 15 over 600 s: at 300 s that is 52.5, which counts as 53.
        yard.rules.startTime = yard.rules.totalTime() - elapsed;
        EXPECT_EQ(yard.rules.addTimeBonus(LevelRules::kExitBonus), bonus);
    }
}

TEST(Scoring, ATrainThatFacesOutOfItsExitHasNotLeft)
{
    Layout yard;
    addPlainLine(yard);
    yard.load("[io_defs]\nrailIn io\n");
    const Train& train = yard.spawn("diesel", "railIn", "railIn");
    yard.frame();
    EXPECT_FALSE(train.isFinished());
    EXPECT_EQ(yard.onlooker.events[TutorialEvent::WrongDirectionOut], 2);
}

} // namespace
} // namespace ferrovane::test
