/*
 * Plays mouse and key scripts into a running round and checks what they do to signals, points,
 * trains, the train table and the camera. The fixture starts the round in its constructor, so a
 * test begins with the pointer and the camera at their starting state. A script goes through the
 * engine to the game, and the result is read back from the cursor's picture, the network's state
 * or the listener's position, which stands for the camera's eye. The pointer stays where the last
 * script left it, so the order of the scripts within a test matters.
 */
#include "base/format.h"
#include "game/core/scores_file.h"
#include "game/core/settings_file.h"
#include "game/core/sound_listener.h"
#include "game/railway/track/semaphore.h"
#include "play_fixture.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

// The closing line break lets a test append its next command directly.
const std::string kOverFirstCell = "move 460 1098\n";

/// 1 / tan(54 degrees)
constexpr float kStandOffPerHeight = 0.7265425f;

struct Hand : PlayFixture {
    // Starting here means that a test which has to change the game's files before the round cannot
    // use this fixture.
    Hand() { startRound(); }

    /// The cursor's name, once it has caught up with the script.
    std::string cursorAfter(const std::string& script)
    {
        // The line break ends the caller's last command, so scripts are passed without one of
        // their own.
        play(script + "\nwait 0.2");
        // Drops the folder, so "ui/cursors/train" comes back as "train".
        return engine.pointer().cursor().picture.substr(std::string_view("ui/cursors/").size());
    }

    static Vec3 eye() { return listenerMatrix().translation(); }
    /// Along the ground.
    static float distanceTo(Vec3 point) { return std::hypot(eye().x - point.x, eye().z - point.z); }
    bool isForkStraight() const { return network.findSegment("vyhfork_pth1")->isPathOn(); }

    /// It has come to rest out in the open, in the siding.
    Train& trainInTheSiding()
    {
        Train& train = spawn();
        network.findSemaphore("sem_east_approach")->setOpen(true);
        // Both conditions are needed: a train that still waits to be let in can stand still as
        // well.
        runUntil([&] { return train.hasLeftStart() && train.isStopped(); }, 2min);
        return train;
    }
};

TEST_F(Hand, ClicksSignalsAndPointsAndTheCursorTellsTheirState)
{
    EXPECT_EQ(cursorAfter("aim tr:sem_halt_exits"), "semaphore_green");
    EXPECT_EQ(engine.pointer().cursor().size, (Vec2{64, 64}));
    // The two other buttons must leave the signal open; only the third click, with button 0, turns
    // it red.
    EXPECT_EQ(cursorAfter("key mbtn_1\nkey mbtn_2"), "semaphore_green");
    EXPECT_EQ(cursorAfter("key mbtn_0"), "semaphore_red");

    // The position is compared with the one before the click, so the test holds whichever way the
    // points lie at the start.
    const bool wasStraight = isForkStraight();
    EXPECT_EQ(cursorAfter("aim ms:vyhfork_\nkey mbtn_0"), "junction");
    EXPECT_NE(isForkStraight(), wasStraight);
    const Vec3 before = eye();
    // On scenery, two clicks this close together would send the camera flying. The points use them
    // up instead, being thrown twice, so the eye has to stay exactly where it was.
    play("key mbtn_0\nkey mbtn_0\nwait 1");
    EXPECT_EQ(eye(), before) << "two clicks that act are no double click";

    EXPECT_EQ(cursorAfter("down mbtn_1"), "move");
    EXPECT_EQ(engine.pointer().cursor().anchor, CursorAnchor::Centre);
    EXPECT_EQ(cursorAfter("up mbtn_1\ndown mbtn_2"), "rot");
    EXPECT_EQ(cursorAfter("up mbtn_2\nmove 800 950"), "cursor");
    EXPECT_EQ(engine.pointer().cursor().size, (Vec2{32, 32}));
}

TEST_F(Hand, TheCursorShowsWhatATrainHasLocked)
{
    const Train& train = spawn();
    run(20s);
    EXPECT_EQ(cursorAfter("aim train"), "train_locked");
    // The click is also what lets the train go on to the points, which the next wait relies on.
    EXPECT_EQ(cursorAfter("aim tr:sem_east_approach\nkey mbtn_0"), "semaphore_locked");
    ASSERT_TRUE(runUntil([&] { return train.position().segment->ownerSwitch() != nullptr; }, 1min));
    EXPECT_EQ(cursorAfter("aim ms:vyhfork_"), "junction_oc");
}

TEST_F(Hand, ReversesAndSelectsATrainInTheScene)
{
    const Train& train = trainInTheSiding();
    // Button 1 selects without reversing. The pointer then rests on the train, so the next script
    // can click again without aiming.
    EXPECT_EQ(cursorAfter("aim train\nkey mbtn_1"), "train");
    EXPECT_EQ(network.selectedTrain(), &train);
    EXPECT_FALSE(train.isReverseRequested());
    play("key mbtn_0");
    EXPECT_TRUE(train.isReverseRequested());
}

// The table is filled only after the train has come to rest, so that the first thing to ask for a
// buffer in vain is the selected train's route. The error has to come out of the script call
// itself, carry the table's name, be logged once and still leave the game able to close in order.
TEST_F(Hand, ARouteThatFindsAFullTableEndsTheGameWithItsNameAndTheFilesSaved)
{
    trainInTheSiding();
    // Such as in a level that has taken all the geometry that the engine keeps for it.
    while (!hostObjects().create(ClassId::GeometryBuffer, ObjectLayer::Level).isNull()) {
    }

    // The route is drawn while the engine hands the click round, out of the module's tick.
    EXPECT_THAT([&] { play("aim train\nkey mbtn_1"); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::StrEq(std::string(kModuleGaveUp) +
                                   ": the engine's table of geometry buffers in the level layer is full")));
    EXPECT_EQ(logged(kModuleGaveUp), 1);
    // The game ends in the frames after the error, not while the click is being handled.
    run(0.1s);
    EXPECT_TRUE(hasEnded());

    // Settings and scores must reach the disk although the game has given up.
    stop();
    EXPECT_TRUE(user.has(SettingsFile().name()));
    EXPECT_TRUE(user.has(ScoresFile().name()));
}

TEST_F(Hand, ADoubleClickOnSceneryFliesThere)
{
    const Vec3 before = eye();
    // Clicks 0.3 s apart are too slow to make a pair, while 0.15 s further down is quick enough.
    // The second pair here is quick but points at the sky, where there is no ground to fly to.
    play(
        "move 800 950\nkey mbtn_0\nwait 0.3\nkey mbtn_0\nwait 1\nmove 800 5\nkey mbtn_0\nkey mbtn_0\nwait 1");
    EXPECT_EQ(eye(), before) << "neither slow clicks nor those at the sky";
    // The point lies close below a high camera, which draws back to see it in the picture's middle.
    play("move 800 950\nkey mbtn_0\nwait 0.15\nkey mbtn_0\nwait 3");
    // World units are centimetres, so the camera has moved more than 30 m ahead while keeping its
    // height.
    EXPECT_LT(eye().z, before.z - 3000);
    EXPECT_EQ(eye().y, before.y);
}

TEST_F(Hand, TheTablesThreeButtonsSelectFollowAndFlyToATrain)
{
    const Train& train = trainInTheSiding();
    const Vec3 before = eye();
    // The pointer moves 10 units between press and release, yet the cell still takes it as a
    // click.
    play(kOverFirstCell + "down mbtn_1\nmove 470 1100\nup mbtn_1\nwait 0.2");
    EXPECT_EQ(network.selectedTrain(), &train);
    EXPECT_EQ(images("ui/hud_cell_track_bkg").size(), 1u);
    play("move 700 1098\nkey mbtn_0\nkey mbtn_0\nwait 1");
    EXPECT_EQ(eye(), before) << "the table starts no drag, and its empty slots swallow clicks";

    // Held for 0.4 s, the button does not count as a click, so no train is followed.
    play(kOverFirstCell + "down mbtn_2\nwait 0.4\nup mbtn_2");
    EXPECT_EQ(network.followedTrain(), nullptr);
    play("key mbtn_0\nwait 3");
    // From high up a flight stops where it looks down at its goal at 54 degrees.
    const Vec3 head = train.headPosition().xyz();
    // At a height of 10000 above the train the distance along the ground should be about 7265,
    // give or take 2 m.
    EXPECT_NEAR(distanceTo(head), (eye().y - head.y) * kStandOffPerHeight, 200);

    // The pointer still lies over the first cell, so a short click is enough.
    play("key mbtn_2");
    EXPECT_EQ(network.followedTrain(), &train);
    const Vec3 onBoard = eye();
    play("key mbtn_0");
    EXPECT_EQ(network.followedTrain(), nullptr);
    EXPECT_LT(length(eye() - onBoard), 100) << "the free camera takes over where the train's was";
}

TEST_F(Hand, WhileTheMapIsShownEveryButtonFliesAndNothingIsThrown)
{
    const bool wasStraight = isForkStraight();
    // The key stays down for the rest of the test and keeps the map open; the points under the
    // pointer no longer show their own cursor.
    EXPECT_EQ(cursorAfter("aim ms:vyhfork_\ndown m"), "cursor");
    play("key mbtn_0\nwait 3");
    EXPECT_EQ(isForkStraight(), wasStraight);

    // Neighbouring cases have different goals, so that each button has a real flight to make
    // instead of finding the camera already there.
    const std::pair<const char*, const UiImage*> cases[] = {{"mbtn_0", &image("ui/map_output_icon")},
                                                            {"mbtn_1", &image("ui/map_target_icon")},
                                                            {"mbtn_2", &image("ui/map_output_icon")}};
    for (const auto& [button, marker] : cases) {
        const Vec2 goal = cornerOf(*marker);
        play(formatString("move %f %f\nkey %s\nwait 3", goal.x, goal.y, button));
        // The camera's spot lies 32 units in from its picture's corner on both axes, while the
        // goal is the clicked point itself and needs no such shift.
        const Vec2 corner = cornerOf(image("ui/map_camera"));
        // The map is 1536 units wide on the screen: a level 153600 cm across gives 100 cm for each
        // unit.
        const float cmPerUnit = level().mapWidth / 1536;
        // Where it looks down at the goal at 54 degrees; closer than 10 m to that place, it only tilts.
        EXPECT_NEAR(std::hypot(corner.x + 32 - goal.x, corner.y + 32 - goal.y) * cmPerUnit,
                    eye().y * kStandOffPerHeight, 1000)
            << button;
    }
}

} // namespace
} // namespace ferrovane::test
