// Each option takes effect in the run that sets it, and again in the next.

#include "playthroughs/observations.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using namespace script;
using testing::ElementsAre;

// Begins at the program's start, so it can only be the first piece of a script. It leaves the page
// open.
std::string toOptions(std::string_view page)
{
    return toMainMenu() + choose("Options") + choose(page);
}

/// Drags the thumb with that caption to one end of its slider.
std::string dragThumb(std::string_view caption, bool toRight)
{
    // The caption is the value that the thumb shows, such as `50%`, so it finds the slider only
    // while it has that value. The pointer goes on to x 1599 or 0, well past the slider, and the
    // thumb stops at its end: 50% dragged to the right becomes 100%.
    return "point " + std::string(caption) + "\ndown mbtn_0\nmove " + (toRight ? "1599" : "0") +
           " 100\nup mbtn_0\nwait 0.1\n";
}

// Both runs share one player folder. The first rebinds the key, the second goes straight into the
// level, so there the new key can come only from what the first run stored.
TEST(Options, AReboundKeyMovesTheCameraAndTheOldOneNoLonger)
{
    // Three looks: before any key, after holding the old key and after holding the new one. The
    // old key must leave the camera exactly where it was, while the new one must carry it more
    // than 500 cm along z.
    const std::string tryKeys = toLevelSelect(GameMode::TimeAttack) + startLevel() + "print camera\n" +
                                hold("w", 0.5) + "print camera\n" + hold("i", 0.5) + "print camera\n";
    // OK leads from the page back to the options, so one Escape is enough to reach the main menu,
    // where tryKeys begins.
    const std::string rebind = clickOn("W") + "key i\n" + choose("OK") + escape();
    const TempFolder player;
    for (const std::string& start : {toOptions("Controls") + rebind, toMainMenu()}) {
        const std::vector<Sight> sights = printedSights(playThrough(player, start + tryKeys));
        ASSERT_EQ(sights.size(), 3);
        EXPECT_EQ(sights[1], sights[0]);
        EXPECT_GT(sights[2].from.z, sights[0].from.z + 500);
    }
}

// The first run changes the sliders and the direction, the second only looks at the stored value,
// and in both the same drag downwards must raise the line of sight.
TEST(Options, AReversedMouseTiltsTheOtherWay)
{
    const std::string dragDown =
        toLevelSelect(GameMode::TimeAttack) + startLevel() +
        "print camera\nmove 1000 600\ndown mbtn_2\nmove 1000 650\nup mbtn_2\nprint camera\n";
    const std::string reverse = dragThumb("1.0", true) + clickOn("Reverse mouse") + choose("OK") + escape();
    // Nothing is changed on this visit, so the page is left by Escape rather than OK. That takes
    // two: one to the options and one to the main menu.
    const std::string lookAtSlider = "expect 10.0\n" + escape() + escape();
    const TempFolder player;
    for (const std::string& visit : {reverse, lookAtSlider}) {
        const std::vector<Sight> sights =
            printedSights(playThrough(player, toOptions("Controls") + visit + dragDown));
        ASSERT_EQ(sights.size(), 2);
        EXPECT_GT(sights[1].ahead.y, sights[0].ahead.y + 100);
    }
}

// The first number printed is the sound volume, the second the music volume. The last print of the
// first run comes from inside a level, after the loading screen, and must still give what the
// sliders were set to.
TEST(Options, TheVolumesLastThroughALoadingScreenAndARestart)
{
    const TempFolder player;
    const Outcome first = playThrough(player, toOptions("Sound") + "print volume\n" + dragThumb("50%", true) +
                                                  dragThumb("40%", false) + "print volume\n" + escape() +
                                                  escape() + toLevelSelect(GameMode::TimeAttack) +
                                                  startLevel() + "wait 3\nprint volume\n");
    EXPECT_THAT(printed(first, "volume"), ElementsAre("0.50 0.40", "1.00 0.00", "1.00 0.00"));

    // After the restart the thumbs are looked for by their new captions, so the page has to show
    // the stored volumes as well as the engine having them.
    const Outcome second = playThrough(player, toOptions("Sound") + "point 100%\npoint 0%\nprint volume\n");
    EXPECT_THAT(printed(second, "volume"), ElementsAre("1.00 0.00"));
}

// One player goes through three runs, each starting from what the one before it left. The first
// finds high quality and switches off the shadows alone, the second finds that and applies Low,
// and the third picks Medium but leaves by Escape, so Low stays.
TEST(Options, TheQualityReachesTheEngineAsAPresetOrAsThePlayersOwn)
{
    const std::string look = "print v_use_stencil_shadows\nprint v_use_fog\n";
    // The engine's values are printed before and after the changes, and the whole output is
    // compared. The first half therefore tests what was stored by the run before, the second what
    // this one did, and any other printed line fails the test.
    const auto lookAfter = [&look](const TempFolder& player, const std::string& changes) {
        const Outcome outcome = playThrough(player, toOptions("Graphics") + look + changes + look);
        return outcome.output;
    };
    const std::string high = "v_use_stencil_shadows: 1\nv_use_fog: 1\n";
    const std::string low = "v_use_stencil_shadows: 0\nv_use_fog: 0\n";
    const std::string noShadows = "v_use_stencil_shadows: 0\nv_use_fog: 1\n";

    const TempFolder player;
    EXPECT_EQ(
        lookAfter(player, choose("Advanced") + clickOn("Custom") + clickOn("Shadows") + choose("Apply")),
        high + noShadows);
    EXPECT_EQ(
        lookAfter(player, "expect Quality: Custom\n" + choose("Advanced") + clickOn("Low") + choose("OK")),
        noShadows + low);
    EXPECT_EQ(lookAfter(player, "expect Quality: Low\n" + choose("Advanced") + clickOn("Medium") + escape()),
              low + low);
}

// Setting the controls changes nothing yet: the second print still gives 800x600 full screen, and
// only Apply brings 1920x1200 in a window. In the second run OK applies the changes too.
TEST(Options, TheWindowTakesItsNewModeAndOpensSoNextTime)
{
    const TempFolder player;
    const Outcome first =
        playThrough(player, toOptions("Graphics") + "print window\n" + dragThumb("800x600", true) +
                                clickOn("Full screen") + "print window\n" + choose("Apply") +
                                "print window\n" + choose("Back") + "point Controls\n");
    EXPECT_THAT(printed(first, "window"),
                ElementsAre("800x600x32 full screen", "800x600x32 full screen", "1920x1200x32 windowed"));

    const Outcome second = playThrough(player, toOptions("Graphics") + "expect 1920x1200\nprint window\n" +
                                                   clickOn("Full screen") + clickOn("16-bit colour") +
                                                   choose("OK") + "print window\n");
    EXPECT_THAT(printed(second, "window"), ElementsAre("1920x1200x32 windowed", "1920x1200x16 full screen"));
}

TEST(Options, TheGraphicsPageShowsTheWindowThatTheGameWasStartedInAndStoresItOnlyWhenApplied)
{
    // Started in a window of its own size, the page must show that window; the player's stored mode stays
    // until the page applies another.
    const std::vector<std::string> inAWindow{"--window", "1024x768"};
    // What is done on the page before OK, the window expected after that, and the one that a later
    // start without `--window` must open.
    struct Case {
        const char* story;
        std::string onThePage;
        const char* windowAfter;
        const char* nextStart;
    };
    const Case cases[] = {
        {"looked at only", "", "1024x768x32 windowed", "800x600x32 full screen"},
        {"full screen applied", clickOn("Full screen") + choose("Apply"), "1024x768x32 full screen",
         "1024x768x32 full screen"},
    };
    for (const Case& visit : cases) {
        SCOPED_TRACE(visit.story);
        // A folder for each case, because the second case stores a mode that the first must not
        // find.
        const TempFolder player;
        const Outcome shown = playThrough(player,
                                          toOptions("Graphics") + "expect 1024x768\n" + visit.onThePage +
                                              choose("OK") + "print window\n",
                                          inAWindow);
        EXPECT_THAT(printed(shown, "window"), ElementsAre(visit.windowAfter));

        // No size is asked for here, so the window comes from the player's stored mode.
        const Outcome next = playThrough(player, "print window\n");
        EXPECT_THAT(printed(next, "window"), ElementsAre(visit.nextStart));
    }
}

} // namespace
} // namespace ferrovane::test
