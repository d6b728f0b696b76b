/*
 * Works the level selection by mouse: turning through the levels with the arrows, starting a round
 * in the chosen mode, and refusing levels that are locked or not there. The tests boot a bare game
 * with a given list of levels, pick a mode and judge the result by the texts shown, the state of
 * the start button and the round that begins.
 */
#include "game/screens/menu_fixture.h"

namespace ferrovane::test {
namespace {

constexpr Vec2 kLeftArrow{796, 312};
constexpr Vec2 kRightArrow{846, 312};

struct LevelSelect : MenuFixture {
    void turn(Vec2 arrow)
    {
        click(arrow);
        // Lets the turn finish; a click on an arrow without this wait leaves the next action to
        // fall into the turn.
        run(600ms);
    }

    void backToMainMenu()
    {
        escapeTo<PlayMenuScreen>();
        go<MainMenuScreen>("IDR_BACK");
    }
};

TEST_F(LevelSelect, TurnsThroughAllLevelsInTimeAttackAndSkipsTheTrainingOtherwise)
{
    boot();
    chooseMode("IDR_TIME_ATTACK");
    EXPECT_TRUE(control("IDR_START").isEnabled());
    // Turning left from the first level goes round to the last, which is still locked.
    turn(kLeftArrow);
    EXPECT_TRUE(shows(u"level002"));
    EXPECT_FALSE(control("IDR_START").isEnabled());
    turn(kRightArrow);
    EXPECT_TRUE(shows(u"training"));

    backToMainMenu();
    chooseMode("IDR_FREE_RUN");
    EXPECT_TRUE(shows(u"level001"));
    turn(kLeftArrow);
    EXPECT_TRUE(shows(u"level002"));
    turn(kRightArrow);
    EXPECT_TRUE(shows(u"level001"));
    // Ends on level002 in free run; after the restart, time attack opens on it too, so the choice
    // is saved and shared by the modes.
    turn(kRightArrow);

    stop();
    boot();
    chooseMode("IDR_TIME_ATTACK");
    EXPECT_TRUE(shows(u"level002"));
}

TEST_F(LevelSelect, StartsTheRoundInTheModeThatWasChosen)
{
    const struct {
        const char* button;
        const char* title;
        GameMode mode;
    } modes[] = {
        {"IDR_CHECK_POINT", "IDR_CHECK_POINT_GAME", GameMode::CheckPoint},
        {"IDR_FREE_RUN", "IDR_FREE_RUN_GAME", GameMode::FreeRun},
        {"IDR_NEW_FREE_RUN", "IDR_NEW_FREE_RUN_GAME", GameMode::NewFreeRun},
    };
    for (const auto& [button, title, mode] : modes) {
        boot();
        // These modes leave out the training, so without the unlocking they would have no open
        // level to start.
        app().levels().unlockNextLevel("training.pkg");
        chooseMode(button);
        EXPECT_TRUE(isTitled(title));
        click("IDR_START");
        ASSERT_TRUE(runUntil(isOn<GameScreen>, 5s));
        EXPECT_EQ(round().gameMode(), mode);
        EXPECT_EQ(round().levelPackage(), "level001.pkg");
        stop();
    }
}

TEST_F(LevelSelect, NeverStartsALockedLevel)
{
    boot();
    chooseMode("IDR_TIME_ATTACK");

    // Start goes down on the open level and comes up on the locked one.
    click(kRightArrow);
    play("move 900 377\ndown mbtn_0\nwait 0.6\nup mbtn_0\nwait 3");
    ASSERT_EQ(logged("'trains_us.pkg' loaded"), 1);
    EXPECT_TRUE(shows(u"level001"));

    // This time the start button is clicked as soon as the turn to the locked level has begun, and
    // the round that starts is the open training.
    turn(kLeftArrow);
    click(kRightArrow);
    go<GameScreen>("IDR_START");
    EXPECT_EQ(round().levelPackage(), "training.pkg");
}

TEST_F(LevelSelect, OffersNothingWhenTheModeHasNoLevel)
{
    // No levels at all in two modes, then a training level alone in a mode that skips it. The
    // arrows are clicked as well, as turning must cope with an empty list.
    for (const auto& [levels, mode] : {std::pair{std::vector<std::string>{}, "IDR_TIME_ATTACK"},
                                       {{}, "IDR_CHECK_POINT"},
                                       {{"training"}, "IDR_CHECK_POINT"}}) {
        boot(levels);
        chooseMode(mode);
        turn(kLeftArrow);
        turn(kRightArrow);
        EXPECT_FALSE(shows(u"training"));
        EXPECT_FALSE(control("IDR_START").isEnabled());
        go<PlayMenuScreen>("IDR_BACK");
        stop();
    }
}

} // namespace
} // namespace ferrovane::test
