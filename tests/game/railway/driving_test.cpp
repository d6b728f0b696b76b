/*
 * Drives trains through small yards and checks where they stop, what they occupy and when they may
 * leave. A test lays rails and signals on a Layout, loads it with its portals and rules, and
 * spawns trains or lets the rules send one. It then clicks signals, switches or trains and runs
 * the frames until a train stops, finishes or is gone. Positions along the track are in metres and
 * speeds in km/h, and a stop is expected 7 m short of whatever holds the train.
 */
#include "base/format.h"
#include "game/railway/yards.h"

namespace ferrovane::test {
namespace {

TEST(Driving, ATrainWaitsTakesTheThrownBranchCallsAtItsStationsAndLeaves)
{
    Layout yard;
    addFork(yard);
    // The first segment named is the side from which the signal is obeyed, the second the one it
    // guards.
    yard.addSignal("sem0|railIn|railA");
    yard.addSignal("sem1|railA|vyh1_pth1");
    yard.addSignal("sem2|railLoop|railOut2");
    yard.data.writeSound("train_ready", 60);
    yard.load(kForkPortals + "[params]\nconcurrent_trains 1\ntarget_done_sec 45\nhour_train_freq 1\n"
                             "[io_pairs]\nrailIn railOut2 tg1|tg2\n[predef_trains]\nlocal\n"
                             "[target_defs]\ntg1 railA 0000FF\ntg2 railLoop 00FF00\n");
    // Signals start open and a click flips them, so both are now closed. The clicks that follow
    // open them again one by one.
    yard.clickSignal("sem1");
    yard.clickSignal("sem2");
    yard.frame();
    ASSERT_EQ(yard.network.trainCount(), 1);
    const Train& train = *yard.network.trains()[0];
    EXPECT_NEAR(train.speed(), 60, 0.2);
    EXPECT_EQ(yard.onlooker.lastNotice.value, kAnyTrain | kStoppingTrain);

    // It has closed the signal at its entry, and rests 2 m of overhang and 5 m of margin short of it.
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_NEAR(wagonX(train), 193, 0.3);
    EXPECT_NEAR(wagonX(train, 1), 179, 0.3);
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isOccupied), "railIn");
    EXPECT_EQ(yard.playing("train_ready"), 1);
    EXPECT_TRUE(yard.onlooker.cells.at(&train));
    EXPECT_EQ(train.headPosition().x, 20000);
    EXPECT_FALSE(train.isBlocked());

    yard.clickSignal("sem0");
    // A stopped train does not set off at once: 0.9 s after the signal opens it still stands.
    yard.run(0.9s);
    EXPECT_TRUE(train.isStopped());
    ASSERT_TRUE(yard.runUntilStopped(train));
    // The first popup took a point and the first station gave it back. The colour left to show is
    // that of the second station, so the first is done.
    EXPECT_EQ(yard.rules.score, 0);
    EXPECT_EQ(train.infoView().firstTargetColour(), (Colour32{0, 255, 0, 255}));
    EXPECT_FALSE(yard.onlooker.cells.at(&train));

    // The points lead to the main line until they are clicked. This sends the train to the loop,
    // where its second station lies.
    yard.clickSwitch("vyh1");
    yard.clickSignal("sem1");
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isOccupied), "railLoop");
    EXPECT_FALSE(train.infoView().hasTargets());

    yard.clickSignal("sem2");
    ASSERT_TRUE(yard.runUntil([&] { return train.isFinished(); }, 1min));
    // The bonus shrinks by one for every whole 8 s played: after 100 s it is 90 - 12 = 78.
    const int exitBonus = 90 - static_cast<int>(yard.rules.elapsed() / 8);
    EXPECT_EQ(yard.onlooker.popups,
              (Popups{{-1, 0}, {0, 0}, {1, 0}, {0, 45}, {1, 0}, {0, 45}, {2, 0}, {0, exitBonus}}));
    // The first numbers of the popups add up to the score: -1 + 1 + 1 + 2 = 3. The second numbers
    // are seconds, and 45 + 45 + the bonus are added to the 300 of the countdown.
    EXPECT_EQ(yard.rules.score, 3);
    EXPECT_EQ(yard.rules.countdownEnd, 300 + 90 + exitBonus);
    EXPECT_EQ(yard.onlooker.events[TutorialEvent::TrainInStation], 2);
    EXPECT_EQ(yard.onlooker.events[TutorialEvent::TrainOut], 1);
    EXPECT_TRUE(yard.onlooker.cells.empty());
    EXPECT_EQ(yard.network.activeTrainCount(), 0);

    // A finished train no longer counts as active, but it stays on the track until it is removed.
    // Only then are its segments free and its node gone.
    ASSERT_TRUE(yard.runUntilEmpty());
    EXPECT_EQ(yard.onlooker.forgottenTrains, 1);
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isOccupied), "");
    EXPECT_FALSE(findNode("train"));
}

// With twice the pull forward that it has backward, a train could fall into step with the frames.
class RestAtARedSignal : public testing::TestWithParam<int> {};

TEST_P(RestAtARedSignal, FromAnyDistance)
{
    Layout yard;
    yard.framesPerSecond = GetParam();
    // Its last creep forward covers more ground in a longer frame.
    const double spread = std::max(0.3, 18.0 / yard.framesPerSecond);
    loadLineWithRedSignal(yard);
    for (int pull = 1; pull <= 6; ++pull) {
        const std::string name = "motor" + std::to_string(pull);
        yard.addVehicle(
            name, formatString("fw_speed 60\nbw_speed 30\nfw_accel %d\nbw_accel %g\n", pull, pull / 2.0));
        // The uneven step moves the start by a different part of a frame's travel each time. It
        // gives 38 starts for each of the six motors.
        for (float start = 0.1f; start < 0.9f; start += 0.0213f) {
            ASSERT_TRUE(yard.network.spawnTrain("railIn", name, "railA", start, "railOut"));
            Train& train = *yard.network.trains().back();
            ASSERT_TRUE(yard.runUntil([&] { return train.isStopped(); }, 1min)) << name << " from " << start;
            EXPECT_NEAR(wagonX(train), 293, spread);
            // Clears the line before the next spawn, as a train still standing there would hold
            // the segments that the new one needs.
            train.finish();
            ASSERT_TRUE(yard.runUntilEmpty());
        }
    }
}

// Names each test by its frame rate, so a failure shows it at once.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, RestAtARedSignal, testing::Values(20, 60, 144),
                         testing::PrintToStringParamName());

TEST(Driving, LocksReachTwiceTheBrakingDistanceAhead)
{
    Layout yard;
    yard.addLine({0, 10}, {{"railIn", 200}, {"railA", 45}, {"railB", 10}, {"railC", 100}, {"railOut", 200}});
    yard.load(kLinePortals);

    // From 60 km/h at 2 m/s² a stop takes 69.4 m. So from its head at 100 m, it holds the track up to 245.9
    // m.
    yard.spawn("diesel", "railIn", "railOut");
    // The 245.9 m are 100 + 2 * 69.4 + the 7 m of overhang and margin. railB begins at 245 m, so
    // the last 0.9 m are enough to lock it, while railC from 255 m on stays free.
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isOccupied), "railIn railA railB");
}

TEST(Driving, CurvesMayRunEitherWay)
{
    Layout yard;
    // railIn and railB are laid from right to left, against the direction of travel, and the
    // others along it. The train must run on across each joint without a jump or a turn.
    yard.addRail("railIn", {200, 10}, {0, 10});
    yard.addRail("railA", {200, 10}, {300, 10});
    yard.addRail("railB", {400, 10}, {300, 10});
    yard.addRail("railOut", {400, 10}, {600, 10});
    yard.load(kLinePortals);

    const Train& train = yard.spawn("diesel coach coach", "railIn", "railOut");
    // The train starts with its head in the middle of railIn, at 100 m. At 60 km/h and 60 frames a
    // second it gains about 0.278 m a frame.
    for (float last = 100; !train.isFinished(); last = wagonX(train)) {
        yard.frame();
        ASSERT_NEAR(wagonX(train) - last, 60 / 3.6 / 60, 0.02);
        ASSERT_NEAR(wagonX(train) - wagonX(train, 2), 28, 0.01);
    }
    // A wagon must face the way it travels, even on a curve that was laid the other way round.
    EXPECT_EQ(train.ownerNode()->child(0)->worldMatrix().xAxis(), (Vec3{1, 0, 0}));
}

TEST(Driving, TheWeakestMotorSetsThePace)
{
    Layout yard;
    yard.addVehicle("slow", "fw_speed 25\nbw_speed 50\n");
    loadLineWithRedSignal(yard);
    Train& train = yard.spawn("diesel slow", "railIn", "railOut");
    // Forwards the second motor is the weaker, with 25 against the 60 km/h of the diesel.
    EXPECT_EQ(train.speed(), 25);

    ASSERT_TRUE(yard.runUntilStopped(train));
    yard.network.onTrainClicked(train);
    ASSERT_TRUE(yard.runUntil([&] { return train.speed() < 0; }, 2s));
    yard.run(2s);
    // Two seconds after it begins to move back, the train does 2 m/s, which is 7.2 km/h. The sign
    // shows the direction.
    EXPECT_NEAR(train.speed(), -2 * 3.6, 0.2);
}

TEST(Driving, ASecondTrainWaitsForTheSegmentAhead)
{
    Layout yard;
    addPlainLine(yard);
    yard.addSignal("sem1|railB|railOut");
    yard.load(kLinePortals);
    yard.clickSignal("sem1");
    // The first train is held at the end of railB, and so keeps that segment occupied.
    ASSERT_TRUE(yard.runUntilStopped(yard.spawn("diesel", "railIn", "railOut")));

    const Train& second = yard.spawn("diesel", "railIn", "railOut");
    ASSERT_TRUE(yard.runUntilStopped(second));
    // railB begins at 300 m, and the second train keeps the same 7 m from a taken segment as from
    // a red signal.
    EXPECT_NEAR(wagonX(second), 293, 0.3);

    yard.clickSignal("sem1");
    EXPECT_TRUE(yard.runUntilEmpty());
    EXPECT_EQ(yard.rules.score, 2);
}

TEST(Driving, ASignalStopsOnlyTrainsFromItsOwnSide)
{
    Layout yard;
    addPlainLine(yard);
    // Guards the way from railB to railA, against the train's direction. It is closed, yet the
    // train must pass.
    yard.addSignal("sem1|railB|railA");
    yard.load(kLinePortals);
    yard.clickSignal("sem1");
    yard.spawn("diesel", "railIn", "railOut");
    EXPECT_TRUE(yard.runUntilEmpty());
}

TEST(Driving, ATrainStopsShortOfPointsThatItCouldNotLeave)
{
    Layout yard;
    addFork(yard);
    // The red signal stands beyond the points. Stopping right at it would leave the train on them,
    // so it waits on railA and the points stay free.
    yard.addSignal("sem1|vyh1_pth1|railMain");
    yard.load(kForkPortals);
    yard.clickSignal("sem1");
    const Train& train = yard.spawn("diesel", "railIn", "railOut");
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isOccupied), "railA");
}

TEST(Driving, PortalsOpenOnlyToTheirOwnTrainsOnceTheStationsAreDone)
{
    struct Case {
        const char* run;
        SpawnMode mode;
        bool leaves;
        bool blocked;
    };
    Layout yard;
    // The points are not touched, so all four trains head for railOut. The first may leave there.
    // The second belongs to another portal and is blocked. The third has a station left to call
    // at, so it stops without being blocked. The fourth gets out in spite of both, because of its
    // mode.
    for (const auto& [run, mode, leaves, blocked] :
         {Case{"railOut", SpawnMode::FreeRun, true, false}, Case{"railOut2", SpawnMode::FreeRun, false, true},
          Case{"railOut tg1", SpawnMode::FreeRun, false, false},
          Case{"railOut2 tg1", SpawnMode::NewFreeRun, true, false}}) {
        SCOPED_TRACE(run);
        // The cases share one yard, so each has to lay its rails and load again.
        yard.startOver();
        addFork(yard);
        yard.load(kForkPortals + "[target_defs]\ntg1 railLoop\n", mode);
        const Train& train = yard.spawn("diesel", "railIn", run);
        ASSERT_TRUE(yard.runUntil([&] { return train.isStopped() || train.isFinished(); }, 2min));
        EXPECT_EQ(train.isFinished(), leaves);
        EXPECT_EQ(train.isBlocked(), blocked);
    }
}

TEST(Driving, AReversedTrainIsBlockedByTheEntryBehindIt)
{
    Layout yard;
    loadLineWithRedSignal(yard);
    Train& train = yard.spawn("diesel coach", "railIn", "railOut");
    ASSERT_TRUE(yard.runUntilStopped(train));
    // The click sends the waiting train back the way it came, where the entry does not let it out.
    yard.network.onTrainClicked(train);
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_NEAR(wagonX(train, 1), 217, 0.3);
    EXPECT_TRUE(train.isBlocked());
}

TEST(Driving, AnElectricTrainStaysUnderTheWires)
{
    Layout yard;
    addFork(yard);
    yard.load(kForkPortals);
    // The branch through the loop has wires all the way, while the main line, to which the points
    // lead at first, has none.
    for (const char* name : {"railIn", "railA", "vyh1_pth2", "railLoop", "railOut2"})
        yard.segment(name).setElectrified(true);

    Train& train = yard.spawn("electric", "railIn", "railOut2");
    ASSERT_TRUE(yard.runUntilStopped(train));
    EXPECT_TRUE(train.isBlocked());
    EXPECT_EQ(yard.onlooker.lastNotice.event, TutorialEvent::NoTrolleyLine);
    yard.network.selectTrain(&train, false);
    // The highlighted route ends before the points, as the train cannot go on from there.
    EXPECT_EQ(yard.segmentsThat(&RailSegment::isRouteHighlighted), "railA");

    // Throwing the points is enough: the train finds its way open and starts without a further
    // command.
    yard.clickSwitch("vyh1");
    EXPECT_TRUE(yard.runUntilEmpty());
}

TEST(Driving, ATrainLongerThanItsTrackKeepsItsMatricesSound)
{
    Layout yard;
    // The train is 42 m from first wagon to last, but railIn has only 30 m. The rear wagons begin
    // with no track under them and still need a finite matrix.
    yard.addLine({0, 10}, {{"railIn", 30}, {"railA", 200}, {"railOut", 200}});
    yard.load(kLinePortals);
    const Train& train = yard.spawn("diesel coach coach coach", "railIn", "railOut");
    while (!train.isFinished()) {
        for (const SceneNode* wagon : nodesNamed("tfm:wagon"))
            ASSERT_TRUE(isFinite(wagon->worldMatrix()));
        yard.run(0.5s);
    }
    EXPECT_NEAR(wagonX(train) - wagonX(train, 3), 42, 0.01);
}

TEST(Driving, ARingOfNothingButPointsEndsTheLookAhead)
{
    Layout yard;
    // Three pieces of points closed into a ring. A train does not rest on points, so its look
    // ahead goes past them for a place to stop; here there is none, and the search must end by
    // itself.
    yard.addLine({0, 10}, {{"vyh1_pth1", 100}});
    yard.addRail("vyh2_pth1", {100, 10}, {50, 90});
    yard.addRail("vyh3_pth1", {50, 90}, {0, 10});
    yard.load("");
    // The train is spawned once, when the lambda is made, and not at each check.
    EXPECT_TRUE(
        yard.runUntil([&train = yard.spawn("diesel", "vyh1_pth1", "")] { return train.isStopped(); }, 1min));
}

} // namespace
} // namespace ferrovane::test
