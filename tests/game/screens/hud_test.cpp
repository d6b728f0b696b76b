/*
 * Checks the panels shown over a round: their layouts and slides, the score and its recent
 * changes, the map's markers and the table of trains. The tests press keys or change rules and
 * trains, let an exact time pass, and then read the pictures' positions, colours and visibility.
 * Timing is part of most checks, as panels slide and cells blink, so changing a wait may move a
 * check into another phase.
 */
#include "base/format.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/track/target.h"
#include "game/screens/round_end_screen.h"
#include "play_fixture.h"

namespace ferrovane::test {
namespace {

using HeadUp = PlayFixture;

TEST_F(HeadUp, TheToggleGoesThroughThreeLayoutsAndWaitsForEachSlide)
{
    startRound();
    const UiElement& map = *image("ui/level maps/training").parentElement();
    for (const auto& [expected, mapY] : {std::pair{kAtTop, 174.0f}, {kAbove, 103.0f}, {kAtBottom, 32.0f}}) {
        // The second key comes 0.3 s into the slide and must be dropped. Were it counted, each
        // pass would go two layouts ahead, and the first would end above the screen instead of at
        // its top.
        play("key h\nwait 0.3\nkey h\nwait 1.5");
        EXPECT_EQ(panels(), expected);
        EXPECT_EQ(cornerOf(map), (Vec2{32, mapY}));
    }
}

TEST_F(HeadUp, AToggleUnderWayLeavesNoPanelOverTheNextScreen)
{
    startRound();
    // The second toggle arrives while the screen is already changing to the menu, and must not
    // bring the panels back over it.
    play("key h\nwait 0.2\nkey escape\nwait 0.5\nkey h");
    await<GameMenuScreen>();
    EXPECT_EQ(panels(), kBelow);

    escapeTo<GameScreen>();
    // The resumed round has its panels at the top, so this toggle sends them above, and the end
    // screen leaves them there.
    play("key h\nwait 0.7");
    rules.addPoints(rules.params.passmark);
    await<RoundEndScreen>();
    EXPECT_EQ(panels(), kAbove);
}

// Each toggle's slide is cut short by the pause menu; the panels come back in the layout it went to.
TEST_F(HeadUp, APauseInTheMiddleOfAToggleKeepsTheToggledLayout)
{
    startRound();
    for (const auto& [inMenu, resumed] : {std::pair{kBelow, kAtTop}, {kAbove, kAtBottom}}) {
        play("key h\nwait 0.2\nkey escape");
        await<GameMenuScreen>();
        EXPECT_EQ(panels(), inMenu);
        escapeTo<GameScreen>();
        EXPECT_EQ(panels(), resumed);
    }
}

TEST_F(HeadUp, ShowsTheScoreItsLastTwoChangesAndTheTime)
{
    startRound();
    EXPECT_TRUE(shows(formatWideString(u"%d", {rules.params.passmark})));
    rules.addPoints(1);
    run(3s);
    rules.book({.points = 2, .seconds = 60});
    // Now 12.5 s after the first change and 9.5 s after the second, both are still listed. One
    // second later the older one is gone, and 10 s after that the newer one too.
    run(9.5s);
    EXPECT_TRUE(shows(u"3") && shows(u"+2") && shows(u"+1"));
    run(1s);
    EXPECT_TRUE(shows(u"+2"));
    EXPECT_FALSE(shows(u"+1"));
    run(10s);
    EXPECT_FALSE(shows(u"+2"));

    // 3725.5 s are 1 h, 2 min and 5.5 s. The half second leaves room for the 0.2 s that follow, so
    // that the display still reads 05.
    rules.startTime = rules.totalTime() - 3725.5;
    run(0.2s);
    EXPECT_TRUE(shows(u"01:02:05"));
}

TEST_F(HeadUp, TheMapMarksStationsExitsTrainsAndTheCamera)
{
    startRound();
    const Train& train = spawn();
    play("down m\nwait 0.2");
    // The map's middle stands for the level's offset and falls on (768, 497); a point half the
    // map's width to the right of it lands at 1536. The vertical axis is turned round, as z grows
    // upwards on the map and y downwards on the screen. The tip is the distance from the picture's
    // corner to the spot that marks the place.
    const auto expectAt = [&map = level()](const UiImage& marker, Vec4 point, Vec2 tip) {
        EXPECT_NEAR(marker.getPosition().x + tip.x, 1536 * (0.5f + (point.x - map.mapOffsetX) / map.mapWidth),
                    0.1f);
        EXPECT_NEAR(marker.getPosition().y + tip.y, 994 * (0.5f - (point.z - map.mapOffsetY) / map.mapHeight),
                    0.1f);
    };

    const Target& station = *rules.targets.list().at(0);
    const IoRecord& exit = rules.ioDefinitions.exits().at(0);
    expectAt(image("ui/map_target_icon"), station.position(), {20, 10});
    expectAt(image("ui/map_output_icon"), exit.segment->firstForeignJunction()->point(), {20, 20});
    expectAt(image("ui/map_train"), train.headPosition(), {15, 15});
    // The fourth row of the matrix holds the camera's position.
    expectAt(image("ui/map_camera"), findNode("ob:cam")->worldMatrix().rows[3], {32, 32});
    EXPECT_EQ(image("ui/map_target_icon").colour(), station.colour());
    EXPECT_EQ(image("ui/map_output_icon").colour(), exit.colour);
    EXPECT_EQ(image("ui/map_train").colour(), exit.colour);
}

TEST_F(HeadUp, ACellBlinksUntilItsTrainIsLetInAndShowsItsTask)
{
    startRound();
    Train& train = spawn("tg_halt tm100");
    const UiImage& picture = image("ui/train icons/us/diesel");
    const UiImage& state = image("ui/hud_cell_state");
    // The three looks at the cell, 0.8, 1.25 and 1.75 s after the train came, fall into a visible,
    // a hidden and again a visible phase.
    run(0.8s);
    EXPECT_TRUE(picture.isVisible() &&
                shows(formatWideString(u"%d", {train.infoView().countdownRemaining()})));
    EXPECT_EQ(image("ui/hud_cell_station").colour(), rules.targets.list().at(0)->colour());
    run(0.45s);
    EXPECT_FALSE(picture.isVisible() || image("ui/hud_cell_station").isVisible());
    run(0.5s);
    EXPECT_TRUE(picture.isVisible());

    run(20s);
    // Yellow while the train waits at the closed signal, green once it has been let in.
    EXPECT_EQ(state.colour(), (Colour32{255, 255, 0, 255}));
    network.findSemaphore("sem_east_approach")->setOpen(true);
    ASSERT_TRUE(runUntil([&] { return train.hasLeftStart(); }, 30s));
    EXPECT_EQ(state.colour(), (Colour32{0, 255, 0, 255}));
    // Running into the time limit is the good outcome: the picture was not hidden once in 3 s.
    EXPECT_FALSE(runUntil([&] { return !picture.isVisible(); }, 3s));
}

TEST_F(HeadUp, TwelveCellsAreGivenOutInTurn)
{
    startRound();
    // Relies on the newest cell's picture being the last in the list.
    const auto newestCell = [] { return images("ui/hud_cell_state").back()->getPosition(); };
    const auto isAt = [](Vec3 corner, float x, float y) { return corner.x == x && corner.y == y; };
    // Cells lie in two rows of six, 136 apart across and 48 down, from (107, 19). The first train
    // takes cell 0 and gives it back, yet the next gets cell 1, at x = 243.
    rules.hud->removeTrainFromTable(spawn(""));
    spawn("");
    EXPECT_TRUE(isAt(newestCell(), 107 + 136, 19)) << "not the first cell, although that is free again";
    EXPECT_FALSE(image("ui/hud_cell_station").isVisible());

    // Ten more trains fill cells 2 to 11, the last at (787, 67). The one after them goes round to
    // cell 0, which was freed at the start.
    for (int more = 0; more < 10; ++more)
        spawn();
    EXPECT_TRUE(isAt(newestCell(), 107 + 5 * 136, 19 + 48));
    spawn();
    EXPECT_TRUE(isAt(newestCell(), 107, 19));
    // All twelve cells are taken when this train comes; adding and removing it must leave the
    // twelve markers of the others.
    rules.hud->removeTrainFromTable(spawn());
    EXPECT_EQ(images("ui/map_train").size(), 12u);
}

TEST_F(HeadUp, NewFreeRunShowsNoPanelsAndNoTasks)
{
    startRound("IDR_NEW_FREE_RUN");
    // Waits for a train first, since its marker is the only one expected on the map in this mode.
    ASSERT_TRUE(runUntil([this] { return network.trainCount() > 0; }, 1min));
    EXPECT_FALSE(image("ui/hud_score").parentElement()->isVisible());
    EXPECT_TRUE(images("ui/map_output_icon").empty() && images("ui/map_target_icon").empty());
    EXPECT_EQ(image("ui/map_train").colour(), kWhite);
}

} // namespace
} // namespace ferrovane::test
