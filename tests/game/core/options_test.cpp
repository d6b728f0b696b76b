/*
 * Stores settings as text, applies them and checks what reaches the engine: the display mode, the
 * channel volumes and the graphics variables. Some tests go on to save, to see that values which
 * were not read or not in use do not overwrite the stored ones. The fixture replaces its settings
 * object before each load, so one case leaves nothing for the next.
 */
#include "game/core/display_settings.h"
#include "game/core/quality.h"
#include "game/core/settings_file.h"
#include "game/core/volumes.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

struct Options : testing::Test, TestHost {
    SettingsFile settings;

    void store(std::string_view lines)
    {
        user.writeWide(settings.name(), lines);
        settings = {};
        settings.load();
    }

    // Adds the float and the int value, which gives the right number as long as one of them is
    // zero, so a test need not know the variable's type. -99 marks a variable that does not exist.
    float variable(std::string_view name)
    {
        const CvarRecord* record = engine.findCvar(name);
        return record ? record->floatValue + static_cast<float>(record->intValue) : -99;
    }
};

TEST_F(Options, TheWindowFallsBackToAModeOnOffer)
{
    // opened is the mode that the engine got and kept is what window() reports afterwards; the two
    // differ in the last case. A row gives width, height, 16-bit colour and full screen.
    const struct {
        const char* stored;
        WindowMode opened;
        WindowMode kept;
    } cases[] = {
        {"", {800, 600, false, true}, {800, 600, false, true}},
        {"RES_W=1024\nRES_H=768\nLOWCOLORS=1\nFULL SCREEN=0",
         {1024, 768, true, false},
         {1024, 768, true, false}},
        {"RES_W=-3\nRES_H=99999\nLOWCOLORS=1", {800, 600, true, true}, {800, 600, true, true}},
        // One standard side skips the standard size, and ends at the host's first mode.
        {"RES_W=800\nRES_H=768", {800, 600, false, true}, {800, 768, true, true}},
    };
    for (const auto& [stored, opened, kept] : cases) {
        store(stored);
        DisplaySettings display;
        display.listDisplayModes();
        display.load(settings);
        display.openWindow();

        const auto& mode = engine.display().mode();
        EXPECT_EQ((WindowMode{mode.width, mode.height, mode.bitsPerPixel == 16, mode.fullScreen}), opened)
            << stored;
        EXPECT_EQ(display.window(), kept) << stored;
        EXPECT_EQ(mode.title, "Ferrovane");
    }
}

TEST_F(Options, AWindowOpensEvenWhenNoModeIsKnown)
{
    store("RES_W=800\nRES_H=1");
    // listDisplayModes() is not called here, so there is no mode to choose from.
    DisplaySettings display;
    display.load(settings);
    display.openWindow();

    EXPECT_EQ(engine.display().mode().title, "Ferrovane");
    EXPECT_EQ(engine.display().state(), (DisplayState{800, 600}));
}

TEST_F(Options, AWindowModeThatWasNeverReadLeavesTheStoredOne)
{
    // As when start-up fails between reading the settings and taking the window from them.
    store("RES_W=1280\nRES_H=960\nLOWCOLORS=1\nFULL SCREEN=0");
    const DisplaySettings display;
    display.save(settings);

    EXPECT_EQ(settings.getSettingInt("RES_W"), 1280);
    EXPECT_EQ(settings.getSettingInt("RES_H"), 960);
    EXPECT_EQ(settings.getSettingBool("LOWCOLORS"), true);
    EXPECT_EQ(settings.getSettingBool("FULL SCREEN"), false);
}

TEST_F(Options, VolumesReachTheirChannelsAndFadesComeBackToThem)
{
    store("VOLUME=-20");
    Volumes volumes(settings);
    // -20 is raised to 0, and music, which has no stored value, starts at 40.
    EXPECT_EQ(volumes.soundVolume(), 0);
    EXPECT_EQ(volumes.musicVolume(), 40);

    volumes.setSoundVolume(80);
    EXPECT_FLOAT_EQ(engine.sound().volume(SoundChannel::Sounds), 0.8f);
    EXPECT_EQ(settings.getSettingString("VOLUME"), "80");

    volumes.fadeOut(1);
    run(500ms);
    // Halfway through the one-second fade, 0.4 has dropped to 0.2.
    EXPECT_NEAR(engine.sound().volume(SoundChannel::Music), 0.2, 0.01);
    volumes.fadeIn(1);
    // Runs well past the end of the fade, to show that it stops at 0.4.
    run(2s);
    EXPECT_FLOAT_EQ(engine.sound().volume(SoundChannel::Music), 0.4f);
}

TEST_F(Options, TheFirstRunTakesThePresetOfTheHardwareAndKeepsStoredDetailsForLater)
{
    store("PTCL QUALITY=0\nGLARE=0");
    GraphicsQuality quality;
    quality.applyGraphicsSettings(settings);

    // No preset is stored, so the hardware decides. While High is in force the stored 0 for
    // particles and glare has no effect, yet it must survive the save below.
    EXPECT_EQ(quality.preset(), QualityPreset::High);
    EXPECT_EQ(variable("v_max_weather_particles"), 1000);
    EXPECT_EQ(variable("v_use_glare"), 1);
    EXPECT_EQ(variable("v_render_scene_mode"), 2);

    quality.applyQualitySettings(QualityPreset::Low, quality.recordOf(QualityPreset::Low));
    EXPECT_EQ(variable("v_mipmap_lod_bias"), -0.5);
    EXPECT_EQ(variable("v_use_env_effects"), 0);
    quality.saveGraphicsSettings(settings);
    EXPECT_EQ(settings.getSettingInt("GFX TYPE"), 0);
    EXPECT_EQ(settings.getSettingInt("SCENE DETAIL"), 2);
    EXPECT_EQ(settings.getSettingInt("PTCL QUALITY"), 0);
    EXPECT_EQ(settings.getSettingInt("GLARE"), 0);
}

TEST_F(Options, AnUnknownPresetIsCustomAndAnUnknownDetailSendsNothing)
{
    store("GFX TYPE=77\nSCENE DETAIL=2\nPTCL QUALITY=4\nTXTF QUALITY=5\nFOG=1");
    GraphicsQuality quality;
    // Had this call replaced the stored 77 and 4, the next line would no longer find them.
    quality.saveGraphicsSettings(settings); // too early to know anything
    quality.applyGraphicsSettings(settings);

    EXPECT_EQ(quality.preset(), QualityPreset::Custom);
    EXPECT_EQ(variable("v_use_lightmap_with_rtl"), 1);
    // 4 is no known particle quality, so the variable is not even created, while the valid details
    // around it are applied.
    EXPECT_EQ(engine.findCvar("v_max_weather_particles"), nullptr);
    EXPECT_EQ(variable("v_tex_filter_quality"), 5);
    EXPECT_EQ(variable("v_use_fog"), 1);
}

TEST_F(Options, ThePresets)
{
    // The rows go by position: reordering the members of QualitySettings would change their
    // meaning, and between members of one type the compiler would not object.
    const std::pair<QualityPreset, QualitySettings> presets[] = {
        {QualityPreset::Low, {0, 0, 0, 1, true, false, false, false, false, false, 2}},
        {QualityPreset::Medium, {1, 1, 1, 1, false, true, true, false, false, false, 2}},
        {QualityPreset::High, {2, 2, 2, 2, false, true, true, true, true, true, 2}},
    };
    for (const auto& [preset, expected] : presets)
        EXPECT_EQ(GraphicsQuality().recordOf(preset), expected) << static_cast<int>(preset);
}

} // namespace
} // namespace ferrovane::test
