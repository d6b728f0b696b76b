/*
 * Walks through the menus by mouse and keyboard and checks that each way leads to the right screen
 * and back. The pause menu gets the closest look, because it keeps a round alive beneath it while
 * options and dialogs are opened on top. Whether a round was kept or loaded anew is told by its
 * address and by counting the log's loading messages. The parameterised test at the end closes the
 * game from several depths above the pause menu and starts it again to read the saved result.
 */
#include "game/environment/particles/affectors.h"
#include "game/screens/loading_screen.h"
#include "game/screens/menu_fixture.h"
#include "game/screens/play_fixture.h"
#include "game/screens/sound_options_screen.h"
#include "game/screens/yes_no_dialog_screen.h"
#include "game/ui/image.h"

namespace ferrovane::test {
namespace {

using Menus = MenuFixture;

TEST_F(Menus, AskBeforeQuitting)
{
    boot();
    // Escape both opens the question and, pressed again, answers it with no.
    escapeTo<YesNoDialogScreen>();
    EXPECT_TRUE(shows(app().uiString("IDR_AYS")));
    escapeTo<MainMenuScreen>();
    go<YesNoDialogScreen>("IDR_QUIT");
    go<MainMenuScreen>("IDR_NO");
    go<YesNoDialogScreen>("IDR_QUIT");
    EXPECT_FALSE(hasEnded());

    click("IDR_YES");
    // The answer takes effect in the next frame.
    frame();
    EXPECT_TRUE(hasEnded());
}

TEST_F(Menus, TakeTheFirstOfTwoChoicesAndBuildTheirWidgetsOnce)
{
    boot();
    go<OptionsMenuScreen>("IDR_OPTIONS");
    go<MainMenuScreen>("IDR_BACK");
    // Counted after both menus have been visited once, so their widgets exist by now; a second
    // visit may add no more.
    const std::size_t objects = objectCount();

    click("IDR_OPTIONS");
    // Comes while the change to the options is already under way and must be ignored, as must the
    // escape key 0.2 s later.
    click("IDR_QUIT");
    play("wait 0.2\nkey escape");
    await<OptionsMenuScreen>();
    EXPECT_TRUE(isTitled("IDR_OPTIONS"));
    escapeTo<MainMenuScreen>();
    EXPECT_EQ(objectCount(), objects);
}

TEST_F(Menus, WorkByKeyboardAlsoAfterALevelHasHadTheFocus)
{
    boot();
    play("key down\nkey enter");
    await<OptionsMenuScreen>();
    escapeTo<MainMenuScreen>();
    chooseMode("IDR_TIME_ATTACK");
    go<GameScreen>("IDR_START");
    // Stands for a level's own window; the pause menu has to take the keyboard back, or the keys
    // below would do nothing.
    createWindow(u"HUD", {}, nullptr);
    escapeTo<GameMenuScreen>();

    // The last button is the one that a new menu focuses.
    play("key up\nkey enter");
    await<OptionsMenuScreen>();
}

TEST_F(Menus, ThePauseMenuHoldsOneRoundThroughOptionsAndTheDialog)
{
    boot();
    pauseTraining();
    go<GameScreen>("IDR_RESUME");
    // Keeps only the address, to show later that the very same round is resumed.
    const GameScreen* paused = &round();
    EXPECT_EQ(app().background().window.getPosition().y, -600);

    escapeTo<GameMenuScreen>();
    go<OptionsMenuScreen>("IDR_OPTIONS");
    go<SoundOptionsScreen>("IDR_SOUND");
    escapeTo<OptionsMenuScreen>();
    escapeTo<GameMenuScreen>();
    go<YesNoDialogScreen>("IDR_QUIT");
    escapeTo<GameMenuScreen>();
    // A second escape follows at once and falls into the change back to the game. It must not call
    // the menu up again.
    play("key escape");
    escapeTo<GameScreen>();
    EXPECT_EQ(&round(), paused);
    EXPECT_EQ(logged("'training.pkg' loaded"), 1);

    escapeTo<GameMenuScreen>();
    go<GameScreen>("IDR_RESTART");
    // A restart loads the level again, while the long way through the options above added no
    // loading.
    EXPECT_EQ(logged("'training.pkg' loaded"), 2);
    escapeTo<GameMenuScreen>();
    go<LevelSelectScreen>("IDR_MAIN_MENU");
    // Once when the game started and once more on leaving the round.
    EXPECT_EQ(logged("'intro.pkg' loaded"), 2);
    EXPECT_FALSE(hasEnded());
}

TEST_F(Menus, TheLoadingScreenShowsItsTitlesOverANewPictureAndBringsTheSoundBack)
{
    boot();
    const BackgroundUi& background = app().background();
    const std::string firstPicture = background.loadingPicture.texture();
    chooseMode("IDR_TIME_ATTACK");
    // Stops at the loading screen, which the usual way into a round passes without a check.
    go<LoadingScreen>("IDR_START");

    EXPECT_TRUE(isTitled("IDR_LOADING"));
    EXPECT_TRUE(background.loadingPicture.isVisible());
    EXPECT_NE(background.loadingPicture.texture(), firstPicture);
    // A smaller z lies nearer to the viewer, so the title is drawn over the picture.
    EXPECT_LT(background.titleLabel.getPosition().z, background.loadingPicture.getPosition().z);
    EXPECT_EQ(engine.sound().volume(SoundChannel::Music), 0);

    await<GameScreen>();
    // Gives the music time to come back from silence and the picture time to go.
    run(1100ms);
    EXPECT_FALSE(background.loadingPicture.isVisible());
    EXPECT_FLOAT_EQ(engine.sound().volume(SoundChannel::Music), 0.4f);
    EXPECT_EQ(globalAffectors().handles().size(), 4u);
}

/// The captions clicked in the pause menu and after it, and the title of the screen that they lead to.
struct WayOverThePause {
    std::vector<std::string_view> clicks;
    std::string_view title;
};

class HeldRound : public PlayFixture, public testing::WithParamInterface<WayOverThePause> {};

// The pause menu may lie under several screens, each holding the next, when the game is closed. The round at
// the bottom is ended all the same, and a free run's result is kept.
TEST_P(HeldRound, CountsWhenTheGameIsClosedOverThePauseMenu)
{
    startRound("IDR_FREE_RUN");
    rules.score = 5;
    escapeTo<GameMenuScreen>();
    for (const std::string_view caption : GetParam().clicks) {
        click(caption);
        // A fixed wait, because the type of screen reached differs with the parameter; the title
        // checked afterwards shows that the clicks arrived.
        run(1500ms);
    }
    ASSERT_TRUE(isTitled(GetParam().title));

    // Closing has to end the screens from the top down to the round, and the restart shows that
    // its result was written.
    stop();
    start();
    ASSERT_NE(level().freeRunScores.findOwnEntry(), nullptr);
    EXPECT_EQ(level().freeRunScores.findOwnEntry()->score, 5u);
}

// One to three screens lie over the pause menu, so the closing is tried at different depths.
INSTANTIATE_TEST_SUITE_P(Holders, HeldRound,
                         testing::Values(WayOverThePause{{"IDR_QUIT"}, "IDR_QUIT"},
                                         WayOverThePause{{"IDR_OPTIONS", "IDR_SOUND"}, "IDR_OPTIONS_SND"},
                                         WayOverThePause{{"IDR_OPTIONS", "IDR_CONTROLS"}, "IDR_OPTIONS_CTRL"},
                                         WayOverThePause{{"IDR_OPTIONS", "IDR_GRAPHICS", "IDR_ADVANCED"},
                                                         "IDR_OPTIONS_GFXA"}),
                         [](const testing::TestParamInfo<WayOverThePause>& way) {
                             // GoogleTest wants distinct names without spaces or signs:
                             // "IDR_OPTIONS_SND" becomes "OPTIONSSND".
                             std::string name(way.param.title.substr(std::string_view("IDR_").size()));
                             std::erase(name, '_');
                             return name;
                         });

} // namespace
} // namespace ferrovane::test
