/*
 * Drives the option pages with simulated clicks and keys and checks what reaches the engine: the
 * display mode, quality variables, volumes, key bindings and mouse sensitivity. Each test starts
 * with openOptions, which boots the game and walks through the options menu to the page under
 * test. The main question is when a change takes effect: volumes do so at once, the other settings
 * on Apply or OK, and leaving by Back or Escape drops them. Two tests also stop and start the game
 * to see that accepted settings were stored.
 */
#include "base/format.h"
#include "game/screens/advanced_graphics_screen.h"
#include "game/screens/controls_options_screen.h"
#include "game/screens/graphics_options_screen.h"
#include "game/screens/menu_fixture.h"
#include "game/screens/sound_options_screen.h"

namespace ferrovane::test {
namespace {

struct OptionScreens : MenuFixture {
    template <typename Kind>
    void openOptions(std::string_view captionId)
    {
        boot();
        go<OptionsMenuScreen>("IDR_OPTIONS");
        go<Kind>(captionId);
    }

    // The arrows at the ends of the slider at that height.
    void stepUp(float y) { click(Vec2{1515, y + 24}); }
    // The y passed in is that of the slider, and 24 more reaches its arrows, so stepDown(148)
    // clicks at (798, 172).
    void stepDown(float y) { click(Vec2{798, y + 24}); }

    // Rows lie 53 apart from y = 42, so row 2 is clicked at 148.
    void clickKeyRow(int row) { click(Vec2{1400, 42.0f + 53 * row}); }
    static Key keyOfRow(int row) { return app().keyActions().keyForAction(kKeyActions[row]); }
    int variable(std::string_view name) { return engine.findCvar(name)->intValue; }
};

TEST_F(OptionScreens, GraphicsResizeTheWindowOnlyForAChange)
{
    openOptions<GraphicsOptionsScreen>("IDR_GRAPHICS");
    int resizes = 0;
    // Counts the runs of the console's vsync command, which stand for a change of the window's
    // mode.
    engine.console().define("vsync", [&](const auto&) { ++resizes; });
    EXPECT_TRUE(shows(u"800x600"));
    click("IDR_APPLY");
    EXPECT_EQ(resizes, 0);

    click("IDR_16B");
    click("IDR_APPLY");
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(engine.display().mode().bitsPerPixel, 16);

    // Neither this step nor the next click is applied yet. The trip to the advanced page and back
    // must keep the pending 1024x768, and OK then puts it in force.
    stepUp(58);
    click("IDR_FULLSCR");
    EXPECT_FALSE(control("IDR_16B").isEnabled());
    go<AdvancedGraphicsScreen>("IDR_ADVANCED");
    escapeTo<GraphicsOptionsScreen>();
    EXPECT_TRUE(isTitled("IDR_OPTIONS_GFX"));
    EXPECT_TRUE(shows(u"1024x768"));
    go<OptionsMenuScreen>("IDR_OK");
    EXPECT_EQ(app().display().window(), (WindowMode{1024, 768, true, false}));

    // A step left by Back is dropped, so the count stays at 2: one for Apply, one for OK.
    go<GraphicsOptionsScreen>("IDR_GRAPHICS");
    stepUp(58);
    go<OptionsMenuScreen>("IDR_BACK");
    EXPECT_EQ(resizes, 2);
    go<MainMenuScreen>("IDR_BACK");
}

TEST_F(OptionScreens, AdvancedGraphicsApplyAPresetOrThePlayersOwnDetails)
{
    openOptions<GraphicsOptionsScreen>("IDR_GRAPHICS");
    EXPECT_TRUE(shows(app().uiString("IDR_GRAPHICS_MESSAGE") + app().uiString("IDR_HIGH")));
    go<AdvancedGraphicsScreen>("IDR_ADVANCED");
    const auto clickPreset = [&](int index) { click(Vec2{790.0f + 192 * index, 35}); };

    // A preset fills in the page's controls first. The engine's variable keeps its 1 until Apply.
    clickPreset(0);
    EXPECT_FALSE(control("IDR_FOG").isEnabled());
    EXPECT_EQ(variable("v_use_fog"), 1);
    click("IDR_APPLY");
    EXPECT_EQ(variable("v_use_fog"), 0);

    clickPreset(3); // the custom values began as the first run's preset
    stepUp(200);
    stepUp(295);
    click("IDR_GLARE");
    EXPECT_TRUE(shows(app().uiString("IDR_ANISO4")));
    click("IDR_OK");
    // This click comes after OK, while the page is on its way out. It must not alter what OK
    // accepted, hence the fog still at 1 after the restart.
    click("IDR_FOG");
    await<GraphicsOptionsScreen>();
    go<AdvancedGraphicsScreen>("IDR_ADVANCED");
    stop(); // with the graphics screen and the main menu still held

    start();
    EXPECT_EQ(app().quality().preset(), QualityPreset::Custom);
    EXPECT_EQ(variable("v_max_weather_particles"), 2000);
    EXPECT_EQ(variable("v_tex_filter_quality"), 3);
    EXPECT_EQ(variable("v_use_glare"), 0);
    EXPECT_EQ(variable("v_use_fog"), 1);
}

// The graphics page waits behind the advanced one, and must not go on naming the quality it was opened with.
TEST_F(OptionScreens, GraphicsNameTheQualityThatTheAdvancedPageLeft)
{
    openOptions<GraphicsOptionsScreen>("IDR_GRAPHICS");
    const auto showsQuality = [&](std::string_view preset) {
        return shows(app().uiString("IDR_GRAPHICS_MESSAGE") + app().uiString(preset));
    };
    ASSERT_TRUE(showsQuality("IDR_HIGH"));
    // The last case picks the custom preset but leaves by Back, so the medium quality applied in
    // the case before it must still be named.
    for (const auto& [index, preset, leave] : {std::tuple{0, "IDR_LOW", "IDR_OK"},
                                               {1, "IDR_MEDIUM", "IDR_APPLY"},
                                               {3, "IDR_MEDIUM", "IDR_BACK"}}) {
        go<AdvancedGraphicsScreen>("IDR_ADVANCED");
        click(Vec2{790.0f + 192 * index, 35});
        click(leave);
        // Apply keeps the advanced page open, and a second click is needed to leave it.
        if (std::string_view(leave) == "IDR_APPLY")
            click("IDR_BACK");
        await<GraphicsOptionsScreen>();
        EXPECT_TRUE(showsQuality(preset)) << leave;
    }
}

TEST_F(OptionScreens, VolumesFollowTheirSlidersAtOnce)
{
    openOptions<SoundOptionsScreen>("IDR_SOUND");
    stepDown(148);
    // The button is pressed on the slider's thumb and not released, so the 100% must be heard
    // while the drag is still going on.
    play("move 1158 82\ndown mbtn_0\nmove 1590 82\nwait 0.1");

    EXPECT_TRUE(shows(u"100%") && shows(u"39%"));
    EXPECT_FLOAT_EQ(engine.sound().volume(SoundChannel::Sounds), 1);
    EXPECT_FLOAT_EQ(engine.sound().volume(SoundChannel::Music), 0.39f);
}

TEST_F(OptionScreens, ControlsChangeOnlyWithOkAndAKeyLeavesTheRowThatHadIt)
{
    // Set before the page opens, since the page shows the value it finds then.
    engine.input().setMouseSensitivity(0.7f);
    openOptions<ControlsOptionsScreen>("IDR_CONTROLS");
    EXPECT_TRUE(shows(u"0.7"));
    const auto edit = [&] {
        clickKeyRow(2);
        play("key lshift\nkey mbtn_1\nkey w\nkey p"); // two reserved keys, the choice, and one too many
        clickKeyRow(1);                               // emptied, but given no other key
        stepUp(824);
        click("IDR_CTRL_REVERSE_MOUSE");
    };

    // Escape throws the whole edit away: W still belongs to row 0 and the mouse is not reversed.
    edit();
    escapeTo<OptionsMenuScreen>();
    EXPECT_EQ(keyOfRow(0), Key::W);
    EXPECT_FALSE(app().isMouseReversed());

    go<ControlsOptionsScreen>("IDR_CONTROLS");
    edit();
    go<OptionsMenuScreen>("IDR_OK");
    EXPECT_TRUE(app().isMouseReversed());
    EXPECT_FLOAT_EQ(engine.input().mouseSensitivity(), 0.8f);
    // The second pass reads the keys after a restart. W has moved to row 2 and left row 0 with
    // Key::Error, while row 1, which was waiting for a key when OK was clicked, has its S.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(keyOfRow(0), Key::Error);
        EXPECT_EQ(keyOfRow(1), Key::S);
        EXPECT_EQ(keyOfRow(2), Key::W);
        stop();
        start();
    }
}

TEST_F(OptionScreens, TheSensitivityShowsItsTenthBelowAndEveryStepComesBackAsItWasSet)
{
    // The display cuts to the tenth below instead of rounding, so 1.09995 shows 1.0 and not 1.1.
    // Nine steps down then lead to 0.1, where the loop begins.
    engine.input().setMouseSensitivity(1.09995f);
    openOptions<ControlsOptionsScreen>("IDR_CONTROLS");
    EXPECT_TRUE(shows(u"1.0"));
    for (int step = 0; step < 9; ++step)
        stepDown(824);

    for (int tenths = 1; tenths <= 100; ++tenths) {
        go<OptionsMenuScreen>("IDR_OK");
        // Compared exactly: a hundred steps, each stored by OK and read again by a reopened page,
        // must not gather a rounding error. At 37 tenths the page shows 3.7.
        EXPECT_EQ(engine.input().mouseSensitivity(), static_cast<float>(tenths) * 0.1f) << tenths;
        go<ControlsOptionsScreen>("IDR_CONTROLS");
        EXPECT_TRUE(shows(formatWideString(u"%d.%d", {tenths / 10, tenths % 10}))) << tenths;
        stepUp(824);
    }
}

} // namespace
} // namespace ferrovane::test
