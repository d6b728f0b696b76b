/*
 * Follows rounds from their start to their result: winning, running out of time, pausing,
 * restarting and closing the game in the middle. The tests change the rules directly, let frames
 * pass until the expected screen arrives, and then look at the level's score tables. Where a
 * result must outlast the program, the game is stopped and started again before the table is read.
 * The last test runs a level on an almost empty scene, without the round fixture.
 */
#include "game/core/integrity.h"
#include "game/core/sound_listener.h"
#include "game/screens/round_end_screen.h"
#include "play_fixture.h"

namespace ferrovane::test {
namespace {

struct Round : PlayFixture {
    // Reaches the pass mark in one step; the round notices it only when a later frame runs.
    void win() { rules.addPoints(rules.params.passmark); }

    /// The game is closed and started again.
    std::optional<ScoreEntry> savedResult(ScoreTable LevelRecord::*table)
    {
        // The restart proves that the entry was saved and did not merely stay in memory.
        stop();
        start();
        const ScoreEntry* entry = (level().*table).findOwnEntry();
        // Hands out a copy, or nothing when the table has no entry of the player's own.
        return entry ? std::optional(*entry) : std::nullopt;
    }
};

TEST_F(Round, TimeAttackSubmitsItsTimeAndUnlocksTheNextLevel)
{
    startRound();
    EXPECT_EQ(rules.spawnMode, SpawnMode::TimeAttack);
    run(2s);
    win();
    frame();
    // Read right after the frame that sees the win. The score must match it exactly in whole
    // milliseconds, 2.0345 s giving 2034, so the clock may not run on while the end screen comes
    // up.
    const double seconds = rules.elapsed();
    await<RoundEndScreen>();

    EXPECT_FALSE(rules.running);
    EXPECT_EQ(panels(), kBelow);
    EXPECT_TRUE(control("IDR_NEXT_MAP").isEnabled());
    const ScoreEntry result = savedResult(&LevelRecord::timeAttackScores).value();
    EXPECT_EQ(result.score, static_cast<unsigned>(seconds * 1000));
    EXPECT_EQ(result.fingerprint, computeDataFingerprint());
    EXPECT_EQ(result.playerName, app().playerName());
}

TEST_F(Round, CheckPointCountsDownAndSubmitsTheTimeSurvived)
{
    startRound("IDR_CHECK_POINT");
    rules.countdownEnd = 65;
    rules.addPoints(3);
    // Leaves 65 - 60 = 5 s to survive, hence a score near 5000 ms below.
    rules.addSeconds(-60);
    runUntil([this] { return rules.elapsed() > 2.5; }, 5s);
    EXPECT_TRUE(shows(u"-60"));
    EXPECT_FALSE(shows(u"+3"));
    EXPECT_TRUE(shows(u"00:00:02"));
    await<RoundEndScreen>();

    EXPECT_NEAR(level().checkPointScores.findOwnEntry()->score, 5000, 20);
    // Surviving here unlocks no further level, unlike a win in time attack.
    EXPECT_EQ(app().levels().nextLevelPackage(package), "");
}

TEST_F(Round, StandsStillInThePauseMenu)
{
    startRound();
    // The map is held open when the menu is called, so the menu has to close it.
    play("down m\nkey escape");
    escapeTo<GameMenuScreen>();
    const double paused = rules.elapsed();
    // None of these may reach the round: the panels stay below, the map stays shut and the clock
    // does not move in 5 s.
    play("up m\nhuds_toggle\nmap_on\nwait 5");
    EXPECT_TRUE(isOn<GameMenuScreen>());
    EXPECT_EQ(rules.elapsed(), paused);
    EXPECT_EQ(panels(), kBelow);
    EXPECT_FALSE(image("ui/map_camera").parentElement()->isVisible());
    EXPECT_TRUE(shows(u"v1.0d"));

    escapeTo<GameScreen>();
    // The clock has run for about a second by the time the wait for the game's screen returns; the
    // 5 s in the menu are not in it.
    EXPECT_NEAR(rules.elapsed(), paused + 1, 0.1);
    EXPECT_EQ(panels(), kAtBottom);
    EXPECT_FALSE(shows(u"v1.0d"));
}

TEST_F(Round, OnceItIsOverEscapeOpensNoMenu)
{
    startRound();
    win();
    play("wait 0.2\nkey escape");
    await<RoundEndScreen>();
    // The menu's window never came into view, so the key was ignored and not merely overtaken by
    // the end screen.
    EXPECT_EQ(cornerOf(app().background().window), BackgroundUi::kOutOfView);
}

TEST_F(Round, WonOnTheWayToTheMenuItCountsAtOnceAndEndsOnResuming)
{
    startRound();
    play("key escape");
    // The win falls between the key press and the menu's arrival. The result has to be stored
    // while the menu is up, because the player may never resume; the end screen waits until he
    // does.
    win();
    await<GameMenuScreen>();
    ASSERT_NE(level().timeAttackScores.findOwnEntry(), nullptr);
    EXPECT_EQ(app().levels().nextLevelPackage("training.pkg"), "level001.pkg");

    go<RoundEndScreen>("IDR_RESUME");
    EXPECT_EQ(panels(), kBelow);
}

TEST_F(Round, AFreeRunCountsWhenTheGameIsClosedInItsMiddle)
{
    startRound("IDR_FREE_RUN");
    rules.score = 12;
    // Taken before closing, since the rules belong to a round that ends with it. A free run stores
    // its time beside the score, in milliseconds.
    const double seconds = rules.elapsed();
    const ScoreEntry result = savedResult(&LevelRecord::freeRunScores).value();
    EXPECT_EQ(result.score, 12u);
    EXPECT_EQ(result.extra, static_cast<unsigned>(seconds * 1000));
}

TEST_F(Round, AFreeRunCountsWhenTheGameIsClosedFromTheOptions)
{
    startRound("IDR_FREE_RUN");
    rules.score = 5;
    escapeTo<GameMenuScreen>();
    go<OptionsMenuScreen>("IDR_OPTIONS");
    EXPECT_EQ(savedResult(&LevelRecord::freeRunScores).value().score, 5u);
}

TEST_F(Round, AFreeRunInTheRedCountsAsZeroAndARestartLeavesNothingBehind)
{
    startRound("IDR_FREE_RUN");
    // Lifts the tutorial's hold on new trains; left to themselves they soon bring the score below
    // zero.
    rules.setSpawnPause(LevelRules::kTutorialPause, false);
    ASSERT_TRUE(runUntil([this] { return rules.score < 0; }, 1min));
    rules.addPoints(-40);
    escapeTo<GameMenuScreen>();
    go<GameScreen>("IDR_RESTART");

    ASSERT_NE(level().freeRunScores.findOwnEntry(), nullptr);
    // The stored score is unsigned, so a negative one has to be cut to 0 before it is stored and
    // not wrap round to a huge number.
    EXPECT_EQ(level().freeRunScores.findOwnEntry()->score, 0u);
    // Markers left over from the first round would make these counts larger than the new round's
    // trains and exits.
    EXPECT_EQ(images("ui/map_train").size(), network.trains().size());
    EXPECT_EQ(images("ui/map_output_icon").size(), rules.ioDefinitions.exits().size());
    EXPECT_FALSE(shows(u"-40"));
}

TEST_F(Round, AFreeRunThatNeverStartedSubmitsNothing)
{
    selectLevel("IDR_FREE_RUN");
    click("IDR_START");
    run(1s);
    // Makes sure that the game is closed during loading, before there is a round to submit.
    ASSERT_TRUE(isTitled("IDR_LOADING"));
    EXPECT_EQ(savedResult(&LevelRecord::freeRunScores), std::nullopt);
}

TEST_F(Round, TheTutorialsWindowGoesForThePauseMenuAndWithTheLevel)
{
    // Has to be written before the round starts, which is when the level picks up its tutorial.
    data.write("tutorial.dat", "tutorial 0 off 500 STEP none\nopen level:0\nclose close-btn\n");
    startRound();
    const std::u16string skip = app().uiString("IDR_TUT_SKIP");
    EXPECT_TRUE(shows(skip));
    escapeTo<GameMenuScreen>();
    EXPECT_FALSE(shows(skip));
    escapeTo<GameScreen>();
    EXPECT_TRUE(shows(skip));
    win();
    await<RoundEndScreen>();
    EXPECT_FALSE(shows(skip));
}

using EmptyLevel = MenuFixture;

TEST_F(EmptyLevel, RunsWithoutACameraAMapSizeOrATrackDefinition)
{
    boot();
    // Booting writes the bare game's files, so the removal comes after it and before the level is
    // chosen.
    std::filesystem::remove(data / "training.dat");
    chooseMode("IDR_TIME_ATTACK");
    go<GameScreen>("IDR_START");
    play("key w\nkey mbtn_0\nkey mbtn_0\ndown mbtn_1\nmove 9 9\nwait 0.2");
    // With no camera to drag, the held button leaves the plain cursor in place.
    EXPECT_EQ(engine.pointer().cursor().picture, "ui/cursors/cursor");
    play("up mbtn_1\nmap_on\nkey mbtn_0\nwait 1");
    // A division by a missing map size would show up here as an infinite or undefined number.
    EXPECT_TRUE(isFinite(listenerMatrix()));
    escapeTo<GameMenuScreen>();
}

} // namespace
} // namespace ferrovane::test
