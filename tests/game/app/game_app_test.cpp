/*
 * Starts the application on a bare set of game files, lets simulated time pass, and checks its
 * screens, sound, console and saved files. Most tests use the fixture, whose constructor writes
 * the game files before start is called; stop then ends the application and saves what it holds.
 * The host outlives a stop, so a second start can read back what the first one saved.
 */
#include "game/screens/loading_screen.h"
#include "game/screens/main_menu_screen.h"
#include "game/ui/element.h"
#include "support/game_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

struct Application : testing::Test, GameHost {
    const std::string settingsName = SettingsFile().name();

    Application() { writeBareGame(data, {"training"}); }
};

TEST_F(Application, StartsFromTheSettingsAndWritesThemOnlyAtTheEnd)
{
    user.writeWide(settingsName,
                   "PLAYER NAME=Ann\nRES_W=1024\nRES_H=768\nVOLUME=70\nGFX TYPE=0\nstep_forward_down=i");
    const std::string before = user.read(settingsName);
    // Set before start, so the application must keep a value already in the console.
    engine.execute("set v_mouse_reverse 1");
    int steps = 0;
    engine.console().define("step_forward_down", [&](const auto&) { ++steps; });
    start();

    EXPECT_EQ(app().playerName(), u"Ann");
    EXPECT_TRUE(app().isMouseReversed());
    EXPECT_EQ(engine.display().state(), (DisplayState{1024, 768}));
    EXPECT_FLOAT_EQ(engine.sound().volume(SoundChannel::Sounds), 0.7f);
    EXPECT_EQ(engine.findCvar("v_max_weather_particles")->intValue, 600);
    // The settings give step_forward_down the key i, so w must no longer count and one step is
    // left.
    play("key w\nkey i");
    EXPECT_EQ(steps, 1);

    app().display().resizeWindow({1280, 720, false, false});
    await<MainMenuScreen>();
    // The window has changed by now, but the file must stay as it was until stop; the second start
    // then finds the new size.
    EXPECT_EQ(user.read(settingsName), before);
    stop();
    EXPECT_EQ(engine.sound().volume(SoundChannel::Music), 0);
    EXPECT_TRUE(topLevelElements().empty());
    play("key i\nbind k x\nquit"); // nobody is left to hear these
    EXPECT_EQ(steps, 1);

    start();
    EXPECT_EQ(app().display().window(), (WindowMode{1280, 720, false, false}));
    EXPECT_EQ(app().playerName(), u"Ann");
}

TEST(BareApplication, NeedsNoFileAndLeavesTheSoundAloneWithoutTheGameFeatures)
{
    GameHost host(false);
    host.start();
    host.run(400ms);
    EXPECT_FALSE(host.hasEnded());
    EXPECT_EQ(host.app().playerName(), u"String \"IDR_DEMO_PLAYER\" not found!");
    host.stop();

    // The volume is still 1 and no scores are saved, while the settings are written even without
    // the game features.
    EXPECT_EQ(host.engine.sound().volume(SoundChannel::Sounds), 1);
    EXPECT_TRUE(host.user.has(SettingsFile().name()));
    EXPECT_FALSE(host.user.has(ScoresFile().name()));
}

TEST_F(Application, SlidesInLoadsTheIntroAndStartsTheMusicWithTheMainMenu)
{
    data.writeSound("music/01", 5);
    // The sound helper's file ends in .wav, so it is renamed to the .ogg name under which the
    // music is to be found.
    std::filesystem::rename(data / "sounds/music/01.wav", data / "sounds/music/01.ogg");
    start();
    run(450ms);
    EXPECT_EQ(app().currentScreen(), nullptr);
    await<LoadingScreen>();
    EXPECT_EQ(playing("music/01"), 0);

    await<MainMenuScreen>();
    EXPECT_EQ(logged("I/TKV package 'trains_us.pkg' loaded"), 1);
    EXPECT_EQ(logged("I/TKV package 'intro.pkg' loaded"), 1);
    EXPECT_EQ(playing("music/01"), 1);
    EXPECT_FALSE(hasEnded());
}

TEST_F(Application, EndsAtTheQuitCommandAndAtAKeyBoundToItWhateverIsOnScreen)
{
    // The waits let the application get further before the key or command arrives, so that
    // quitting is tried at several stages of the start.
    for (const char* script : {"quit", "key f10", "wait 1\nkey f10", "wait 3\nkey f10", "wait 3\nquit"}) {
        start();
        play("bind f10 quit");
        play(script);
        run(40ms);
        EXPECT_TRUE(hasEnded()) << script;
        stop();
    }
}

TEST_F(Application, EndsWhenAPackageIsRefused)
{
    data.write("intro.pkg", "not a package");
    start();

    EXPECT_TRUE(runUntil([&] { return hasEnded(); }, 3s));
    EXPECT_EQ(logged("package 'intro.pkg' loaded"), 0);
}

/// A screen that fails as it is taken down, as one whose round meets a full table of the engine's could.
class ScreenThatFailsToClose final : public Screen {
public:
    using Screen::Screen;
    void deactivate() override { throw std::runtime_error("the screen cannot close"); }
    ScreenPtr next(ScreenPtr& /*self*/) override { return nullptr; }
};

TEST(ApplicationEnd, AFaultOnTheWayToOneFileCostsNoneOfTheOthers)
{
    TestHost host;
    writeBareGame(host.data, {"training"});
    GameApp app([](GameApp& owner) -> ScreenPtr { return std::make_unique<ScreenThatFailsToClose>(owner); });
    // The test builds the application itself, so the host's tick has to call frame, or no screen
    // would ever come up.
    host.onTick = [&app] { app.frame(); };
    app.init();
    ASSERT_TRUE(host.runUntil([&app] { return app.currentScreen() != nullptr; }, 3s));

    // The screen's exception must end in the log and not leave deinit, and both files must still
    // be written after it.
    EXPECT_NO_THROW(app.deinit());
    EXPECT_EQ(host.logged("the screen cannot close"), 1);
    EXPECT_EQ(host.user.read(ScoresFile().name()).size(), 65540u);
    EXPECT_TRUE(host.user.has(SettingsFile().name()));
}

} // namespace
} // namespace ferrovane::test
