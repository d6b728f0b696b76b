/*
 * Checks what the player can do: click trains, switches and signals, show a train's route, follow
 * a train with the camera, and type commands. The tests spawn a train on a small Layout and use
 * its clicks or the network's methods, then read flags on the segments, ridge meshes in the scene
 * and notices kept by the onlooker. Many results depend on where the train is, so a timed run
 * comes first, and an ASSERT on its position guards the check that follows. Positions from wagonX
 * are in metres, those in the scene are a hundred times larger.
 */
#include "game/core/sound_listener.h"
#include "game/railway/module_commands.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/yards.h"

namespace ferrovane::test {
namespace {

TEST(Clicks, AreRefusedWhereATrainCountsOnThingsAsTheyAre)
{
    Layout yard;
    addFork(yard);
    yard.addSignal("sem1|railA|vyh1_pth1");
    yard.data.writeSound("train_state_locked", 1);
    yard.load(kForkPortals);
    Train& train = yard.spawn("diesel", "railIn", "railOut");

    // The train has only just been spawned and is still in its portal, where reversing is refused
    // with a sound.
    yard.network.onTrainClicked(train);
    EXPECT_FALSE(train.isReverseRequested());
    EXPECT_EQ(yard.playing("train_state_locked"), 1);

    yard.run(5s);
    // The train is still more than 100 m short of the points at 300 m, yet it already counts on
    // them and on the open signal. Both clicks must leave things as they were.
    ASSERT_LT(wagonX(train), 200);
    yard.clickSwitch("vyh1");
    yard.clickSignal("sem1");
    EXPECT_TRUE(yard.segment("vyh1_pth1").isPathOn());
    EXPECT_EQ(yard.onlooker.lastNotice.event, TutorialEvent::ProximityLock);
    EXPECT_TRUE(yard.network.findSemaphore("sem1")->isOpen());

    // By now the train has cleared the points, and the same clicks work again.
    yard.run(14s);
    yard.clickSwitch("vyh1");
    EXPECT_EQ(yard.onlooker.lastNotice.event, TutorialEvent::SwitchChange);
    yard.clickSignal("sem1");
    yard.clickSignal("sem1");
    // The signal was open, so the first click closes it and the second opens it. Only the second
    // counts as a change to green, and the refused click earlier adds nothing.
    EXPECT_EQ(yard.onlooker.events[TutorialEvent::SemaphoreToGreen], 1);
    EXPECT_EQ(yard.onlooker.lastNotice.semaphore, yard.network.findSemaphore("sem1"));
}

// The signal at the far end of the points faces the other way, as a platform's exit signal does.
TEST(Clicks, AreRefusedBeyondThePointsOnlyOnceAMovingTrainLooksThatFar)
{
    Layout yard;
    addFork(yard);
    yard.addSignal("sem0|railA|vyh1_pth1");
    yard.addSignal("sem2|railMain|vyh1_pth1");
    yard.load(kForkPortals);
    // Signals start open, so this click closes the one in front of the points and makes the train
    // wait there.
    yard.clickSignal("sem0");
    const Train& train = yard.spawn("diesel", "railIn", "railOut");
    ASSERT_TRUE(yard.runUntilStopped(train));
    yard.run(3s);

    Semaphore& beyond = *yard.network.findSemaphore("sem2");
    yard.clickSignal("sem2");
    EXPECT_FALSE(beyond.isOpen()) << "a train held at the points takes nothing beyond them";
    yard.clickSignal("sem2");
    ASSERT_TRUE(beyond.isOpen());

    yard.clickSignal("sem0");
    // wasPassed turns true when the moving train's look ahead goes past the signal, long before
    // its wheels do. The signal stands at 340 m, and the train has not reached 330 m.
    ASSERT_TRUE(yard.runUntil([&] { return beyond.wasPassed(); }, 20s));
    ASSERT_LT(wagonX(train), 330) << "the train is still well short of the signal";
    yard.clickSignal("sem2");
    EXPECT_TRUE(beyond.isOpen()) << "the train may not be stopped on the points by it";
}

TEST(Routes, FollowTheSwitchesAndTheTrain)
{
    Layout yard;
    addFork(yard);
    yard.load(kForkPortals);
    // Lists the lit segments in the order of the yard, not of travel. A reversed train that heads
    // for railIn therefore still gives railIn first.
    const auto route = [&] { return yard.segmentsThat(&RailSegment::isRouteHighlighted); };
    Train& train = yard.spawn("diesel", "railIn", "railOut2");

    yard.network.selectTrain(&train, true);
    EXPECT_EQ(route(), "railIn railA vyh1_pth1 railMain railOut");
    yard.clickSwitch("vyh1");
    EXPECT_EQ(route(), "railIn railA vyh1_pth2 railLoop railOut2");
    yard.run(16s);
    // The head is on the loop by now, and the segments behind it have gone dark.
    EXPECT_EQ(route(), "railLoop railOut2");
    yard.network.onTrainClicked(train);
    EXPECT_EQ(route(), "railIn railA vyh1_pth2 railLoop");
    yard.network.onTrainClicked(train);

    // Selecting the selected train again with true takes the selection back. That does not count
    // as showing a route, so the event stays at 1.
    yard.network.selectTrain(&train, true);
    EXPECT_EQ(route(), "");
    EXPECT_EQ(yard.onlooker.events[TutorialEvent::TrainRouteShowed], 1);

    yard.network.selectTrain(&train, true);
    ASSERT_TRUE(yard.runUntilEmpty());
    // The network has to drop the selection when the train leaves, or it would keep a pointer to a
    // train that is gone.
    EXPECT_FALSE(yard.network.selectedTrain());
    EXPECT_EQ(nodesNamed("mesh:segment_vis").size(), 1u) << "the switch's own";
}

// Every change takes the old route away, and lays the new one, also where the two share segments.
TEST(Routes, AreDrawnAnewAtEachChange)
{
    Layout yard;
    addFork(yard);
    yard.load(kForkPortals);
    yard.network.selectTrain(&yard.spawn("diesel", "railIn", "railOut"), false);
    // Handles are kept instead of pointers because the nodes are about to be deleted: a handle can
    // still be asked, and resolves to null once its object is gone.
    std::vector<ObjectHandle> ridges;
    for (const SceneNode* node : nodesNamed("mesh:segment_vis"))
        ridges.push_back(handleOf(node));
    ASSERT_EQ(ridges.size(), 5u);

    yard.clickSwitch("vyh1");
    yard.frame();
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isRouteHighlighted),
              "railIn railA vyh1_pth2 railLoop railOut2");
    EXPECT_EQ(nodesNamed("mesh:segment_vis").size(), 5u);
    // railIn and railA are in both routes, but even their ridges have to be new ones.
    EXPECT_TRUE(std::ranges::none_of(ridges, resolveHandle));
}

/// From west to east, in metres, each ridge that shows a route in that colour.
std::vector<std::pair<float, float>> ridgesIn(Colour32 colour)
{
    std::vector<std::pair<float, float>> extents;
    for (SceneNode* node : nodesNamed("mesh:segment_vis")) {
        Mesh& ridge = *meshOfNode(node);
        // The colour is what tells a route from a barrier, since both are drawn by nodes of the
        // same name.
        if (ridge.subset(0)->material()->param(MaterialSlot::Colour).colour() == colour)
            extents.emplace_back(ridge.boundingBox().min.x / 100, ridge.boundingBox().max.x / 100);
    }
    return extents;
}

// A train that comes round the loop finds the points set for the main line. Its route must not light the
// track behind its head, which it has left, nor end out of sight under the train.
TEST(Routes, StartAtTheHeadAndEndAtPointsSetAgainstTheTrain)
{
    constexpr Colour32 kRoute{255, 255, 136, 255};
    constexpr Colour32 kBarrier{200, 30, 40, 255};
    constexpr float kPoints = 340;
    constexpr float kLoopEnd = 440;
    constexpr float kBranchStart = 300;
    Layout yard;
    addFork(yard);
    // The train runs from east to west here, so it reaches the points from the loop, at the end
    // where the two branches come together from its other side.
    yard.load("[io_defs]\nrailOut2 i\nrailIn o\n");
    Train& train = yard.spawn("diesel", "railOut2", "railIn");
    const auto route = [&] { return yard.segmentsThat(&RailSegment::isRouteHighlighted); };
    const auto barriers = [&] { return yard.segmentsThat(&RailSegment::barsRoute); };
    // Counts on the ridge at the head being the first node found, also when the route has several.
    const auto headRidge = [&] { return ridgesIn(kRoute).at(0); };
    // The ridge is as wide as a wagon, and the branch runs at a slant.
    const auto alongBranch =
        testing::Pair(testing::FloatNear(kBranchStart, 0.1f), testing::FloatNear(kPoints, 0.1f));

    yard.network.selectTrain(&train, false);
    EXPECT_EQ(route(), "railLoop railOut2");
    // The points are set for vyh1_pth1, so the branch from the loop is marked as the barrier and
    // is not part of the route.
    EXPECT_EQ(barriers(), "vyh1_pth2");
    EXPECT_THAT(ridgesIn(kBarrier), testing::ElementsAre(alongBranch));

    ASSERT_TRUE(yard.runUntil([&] { return train.position().segment == &yard.segment("railLoop"); }, 30s));
    yard.run(2s);
    // railOut2 lies behind the head now, so a single ridge is left. It reaches from the points at
    // 340 m to the head and gets shorter as the train moves west.
    ASSERT_THAT(ridgesIn(kRoute), testing::SizeIs(1));
    EXPECT_EQ(headRidge().first, kPoints);
    EXPECT_NEAR(headRidge().second, wagonX(train), 2) << "it follows the head along the segment";

    ASSERT_TRUE(yard.runUntilStopped(train));
    // The train waits on the loop, short of the points, because they are set against it.
    ASSERT_GT(wagonX(train), kPoints);
    EXPECT_EQ(route(), "railLoop");
    EXPECT_EQ(headRidge().first, kPoints);
    EXPECT_NEAR(headRidge().second, wagonX(train), 2);
    EXPECT_THAT(ridgesIn(kBarrier), testing::ElementsAre(alongBranch));

    // Reversed, it shows the way back to its entry, from the head on, and the points have no say.
    yard.network.onTrainClicked(train);
    EXPECT_EQ(route(), "railLoop railOut2");
    EXPECT_EQ(barriers(), "");
    EXPECT_NEAR(headRidge().first, wagonX(train), 0.01);
    // The ridge now covers the other part of the same segment, from the head east to the loop's
    // end at 440 m.
    EXPECT_EQ(headRidge().second, kLoopEnd);

    yard.network.onTrainClicked(train);
    // With the train headed west again and the points set for the loop, the barrier goes and the
    // route runs on to railIn.
    yard.clickSwitch("vyh1");
    EXPECT_EQ(route(), "railIn railA vyh1_pth2 railLoop");
    EXPECT_EQ(barriers(), "");
    EXPECT_THAT(ridgesIn(kBarrier), testing::IsEmpty());
    EXPECT_NEAR(headRidge().second, wagonX(train), 0.01);
}

TEST(Routes, EndAfterThirtySegments)
{
    Layout yard;
    for (int i = 0; i < 40; ++i)
        yard.addRail("rail" + std::to_string(i), {50.0f * i, 10}, {50.0f * (i + 1), 10});
    yard.load("");
    yard.network.selectTrain(&yard.spawn("diesel", "rail0", ""), false);
    // The route starts with rail0, so thirty segments end at rail29, although ten more follow. The
    // limit also ends the search on a track without an exit.
    EXPECT_THAT(yard.segmentsThat(&RailSegment::isRouteHighlighted), testing::EndsWith(" rail29"));
}

TEST(Following, LastsWhileTheTrainsCameraIsInTheOpen)
{
    Layout yard;
    addPlainLine(yard);
    // The bridge crosses the line at camera height from 320 m on, and is there to end the
    // following.
    yard.addBox("ms:bridge", {32000, 800, 0}, {33000, 900, 2000});
    yard.load(kLinePortals);
    const auto viewpoint = [&] {
        return nodeFromHandle(yard.engine.scene().layer(DisplayLayer::World).camera);
    };
    Train& train = yard.spawn("diesel", "railIn", "railOut");

    yard.network.followTrain(&train);
    EXPECT_FALSE(yard.network.followedTrain()) << "it is deep in its portal";

    yard.run(9s);
    yard.network.followTrain(&train);
    yard.frame();
    EXPECT_EQ(viewpoint(), train.cameraNode());
    // The camera hangs 22 m behind the head. The listener moves with it, so the sound is heard
    // from the same place.
    EXPECT_NEAR(listenerMatrix().translation().x, wagonX(train) * 100 - 2200, 1);

    ASSERT_TRUE(yard.runUntil([&] { return !yard.network.followedTrain(); }, 10s));
    EXPECT_EQ(viewpoint()->name(), "ob:cam");
    // The player's own camera takes over where the train's one was stopped, about 4.4 m before the
    // bridge, so the view does not jump.
    EXPECT_NEAR(yard.onlooker.cameraPose->translation().x, 32000 - 439, 30);
}

TEST(Following, StepsRoundTheTrainsThatCanBeFollowed)
{
    Layout yard;
    std::vector<Train*> trains;
    for (const std::string line : {"1", "2", "3", "4"})
        yard.addLine({0, 10 * std::stof(line)}, {{"railIn" + line, 100}, {"rail" + line, 100}});
    yard.load("");
    // A train in a tunnel cannot be followed, so the second one has to be left out of the round.
    yard.segment("railIn2").setTunnel(true);
    for (const std::string line : {"1", "2", "3", "4"})
        trains.push_back(&yard.spawn("diesel", "railIn" + line, ""));

    yard.network.followNextTrain(false);
    // With no train followed there is nothing to step from, and the call does nothing.
    EXPECT_FALSE(yard.network.followedTrain());
    yard.network.followTrain(trains[0]);
    // From train 0 the steps go to 2, past the one in the tunnel, then to 3 and round to 0. One
    // step back from there wraps to 3.
    for (const auto& [previous, expected] : {std::pair{false, 2}, {false, 3}, {false, 0}, {true, 3}}) {
        yard.network.followNextTrain(previous);
        EXPECT_EQ(yard.network.followedTrain(), trains[expected]);
    }
}

TEST(Trains, LiftTheCameraOutOfTheirWay)
{
    Layout yard;
    addPlainLine(yard);
    yard.load(kLinePortals);
    yard.frame();
    yard.spawn("diesel coach", "railIn", "railOut");

    // The coach's roof is 4 m high, and a resting camera's reach 4.8 m.
    EXPECT_FALSE(yard.network.collideCameraWithTrains({{8000, 890, 1000, 1}, {}, 300}));
    const auto push = yard.network.collideCameraWithTrains({{8000, 870, 1000, 1}, {}, 300});
    ASSERT_TRUE(push);
    // 1500 / 60 + 5 gives 30, a lift of more than the 10 that are missing.
    EXPECT_NEAR(push->y, 1500 / 60 + 5, 0.1);
}

TEST(ModuleCommands, HideIconsAndOverlaysMergeMeshesAndQuit)
{
    Layout yard;
    addFork(yard);
    const Mesh& base = *meshOfNode(&yard.addBox("ms:mesh_base", {0, 0, 0}, {1, 1, 1}));
    yard.load(kForkPortals);
    ModuleCommandHandler handler;
    registerModuleCommands(handler);

    // The commands come before the train, so its icons have to start hidden. The word yes must not
    // bring them back, an alpha without a value changes nothing, and the merge finds no ms:mesh
    // yet.
    for (const char* line :
         {"gm_show_icons 0", "gm_show_icons yes", "gm_track_alpha 0", "gm_track_alpha", "gm_tj_test"})
        yard.engine.execute(line);
    yard.spawn("diesel", "railIn", "railOut");
    for (const SceneNode* icon : nodesNamed("mesh:icon"))
        EXPECT_FALSE(meshOfNode(icon)->isDrawn());
    EXPECT_EQ(yard.network.trackAlpha(), 0);

    const Mesh& added = *meshOfNode(&yard.addBox("ms:mesh", {0, 0, 0}, {5, 5, 5}));
    for (const char* line : {"gm_show_icons 2", "gm_track_alpha 5", "gm_tj_test", "quit"})
        yard.engine.execute(line);
    EXPECT_TRUE(meshOfNode(findNode("mesh:icon"))->isDrawn());
    // Values above 1 are cut to 1, so 5 gives full opacity.
    EXPECT_EQ(yard.network.trackAlpha(), 1);
    // The merge adds the larger box to the base mesh, whose extent grows from 1 to 5, and hides
    // the original so that it is not drawn twice.
    EXPECT_EQ(base.boundingBox().max.x, 5);
    EXPECT_FALSE(added.isDrawn());
    EXPECT_FALSE(moduleRunning);
    // The handler is a local that is destroyed before the yard, so the engine must let go of it
    // first.
    yard.engine.removeCommandHandler(handler);
}

} // namespace
} // namespace ferrovane::test
