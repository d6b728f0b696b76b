/*
 * Runs the round-end screen on its own over a booted game and checks its message, its next-level
 * button and the screens that its buttons lead to. show builds and activates the screen, and
 * choose clicks a button, waits for the screen to finish and follows the loading screen to its
 * successor.
 */
#include "game/screens/menu_fixture.h"
#include "game/screens/round_end_screen.h"

namespace ferrovane::test {
namespace {

/// A round's end beside the running game, which only lends it the background and the catalogue.
struct RoundEnd : MenuFixture {
    ScreenPtr screen;

    RoundEnd()
    {
        // Short texts make the chosen message easy to tell. IDR_BOTH_END keeps a second %s and a
        // %n so that the test sees only the first placeholder being filled.
        data.writeWide("ui_strings_en.dat",
                       "IDR_ROUND_END=On!\nIDR_COMP_END=Over.\nIDR_BOTH_END=Best %s %s%n");
        boot();
        app().levels().unlockNextLevel("training.pkg");
    }

    void show(GameMode mode, const std::string& nextPackage, bool record)
    {
        screen = std::make_unique<RoundEndScreen>(app(), "training.pkg", nextPackage, record, mode);
        screen->activate();
    }

    /// What the loading screen that follows the button hands over to.
    ScreenPtr choose(std::string_view captionId)
    {
        show(GameMode::CheckPoint, "level001.pkg", false);
        click(captionId);
        // next is asked for only once the screen has stopped running, which the click brings about
        // after a slide.
        EXPECT_TRUE(runUntil([&] { return !screen->isRunning(); }, 1s));
        ScreenPtr loading = screen->next(screen);
        loading->activate();
        return loading->next(loading);
    }
};

TEST_F(RoundEnd, TellsOfARecordAndOffersTheNextLevelWhenThereIsOne)
{
    LevelRecord& level = *app().levels().findLevelByPackage("training.pkg");
    // Scores are in milliseconds here: 83456 reads 00:01:23:456 and 3723004 reads 01:02:03:004. A
    // free run shows its extra, 5000, and not its score of 9.
    level.timeAttackScores.submit({.score = 83456});
    level.checkPointScores.submit({.score = 3723004});
    level.freeRunScores.submit({.score = 9, .extra = 5000});
    // Only a time attack with a next level says "On!", and then the record goes unmentioned. The
    // other cases say "Over.", followed by the best time if there is a record.
    const struct {
        GameMode mode;
        std::string next;
        bool record;
        const char16_t* text;
    } cases[] = {
        {GameMode::TimeAttack, "level001.pkg", true, u"On!\n"},
        {GameMode::TimeAttack, "", true, u"Over. Best 00:01:23:456 %s%n"},
        {GameMode::CheckPoint, "level001.pkg", true, u"Over. Best 01:02:03:004 %s%n"},
        {GameMode::CheckPoint, "", false, u"Over.\n"},
        {GameMode::FreeRun, "", true, u"Over. Best 00:00:05:000 %s%n"},
    };
    for (const auto& [mode, next, record, text] : cases) {
        show(mode, next, record);
        EXPECT_TRUE(shows(text)) << static_cast<int>(mode) << next;
        EXPECT_EQ(control("IDR_NEXT_MAP").isEnabled(), !next.empty());
    }
}

TEST_F(RoundEnd, EachButtonLeadsToItsScreen)
{
    EXPECT_EQ(dynamic_cast<GameScreen&>(*choose("IDR_RESTART")).levelPackage(), "training.pkg");
    EXPECT_EQ(dynamic_cast<GameScreen&>(*choose("IDR_NEXT_MAP")).levelPackage(), "level001.pkg");
    EXPECT_NE(dynamic_cast<LevelSelectScreen*>(choose("IDR_MAIN_MENU").get()), nullptr);
}

TEST_F(RoundEnd, TakesTheFirstOfTwoButtonsClickedInOneSlide)
{
    show(GameMode::TimeAttack, "level001.pkg", false);
    // Taken before the first click, while the buttons are still at rest.
    const Vec2 mainMenu = centreOf(control("IDR_MAIN_MENU"));
    click("IDR_NEXT_MAP");
    click(mainMenu);
    run(1s); // long enough for a slide begun by the second click to end as well
    ASSERT_FALSE(screen->isRunning());
    ScreenPtr loading = screen->next(screen);
    loading->activate();
    EXPECT_EQ(dynamic_cast<GameScreen&>(*loading->next(loading)).levelPackage(), "level001.pkg");
}

} // namespace
} // namespace ferrovane::test
