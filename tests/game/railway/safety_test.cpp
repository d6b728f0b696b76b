/*
 * Checks the rule that keeps trains apart: a train occupies the segments it stands on, and the
 * switch paths among them stay set. One test clicks at random for an hour of game time on a busy
 * station and looks at the rule every quarter of a second. The other replays a single awkward
 * case, a train that backs onto points and is stopped half way. Both use the yard's helpers to
 * click and to find what lies under a train.
 */
#include "game/railway/track/semaphore.h"
#include "game/railway/yards.h"

#include <random>

namespace ferrovane::test {
namespace {

/// Two lines with a portal at each end. From west to east: a scissors crossover, two switches back to back
/// that lead to sidings, a segment of only 8 m, and a flat crossing.
void addJunctionStation(Layout& yard)
{
    yard.addLine({-200, 10}, {{"railW1", 200},
                              {"railA1", 60},
                              {"vyh1_pth1", 40},
                              {"railB1", 80},
                              {"vyh2_pth1", 35},
                              {"vyh3_pth1", 35},
                              {"railC1", 8}});
    yard.addLine({-200, 20},
                 {{"railW2", 200}, {"railA2", 60}, {"vyh1_pth2", 40}, {"railB2", 80}, {"railC2", 78}});
    // The two diagonals join the lines at both ends of vyh1. Some rails here are laid from east to
    // west, so neighbours do not always run the same way.
    yard.addRail("vyh1_pth3", {60, 10}, {100, 20});
    yard.addRail("vyh1_pth4", {100, 10}, {60, 20});
    yard.addRail("vyh2_pth2", {180, 10}, {215, 1});
    yard.addRail("railSiding1", {290, 1}, {215, 1});
    yard.addRail("vyh3_pth2", {215, 10}, {250, 5});
    yard.addRail("railSiding2", {250, 5}, {320, 5});
    // The crossing has no straight path and swaps the two lines: from railC1 a train comes out on
    // railD2. A train from railW1 to railE1 therefore has to change lines at vyh1 first.
    yard.addRail("vyhX4_pth1", {258, 10}, {298, 20});
    yard.addRail("vyhX4_pth2", {258, 20}, {298, 10});
    yard.addLine({298, 10}, {{"railD1", 62}, {"railE1", 200}});
    yard.addLine({298, 20}, {{"railD2", 62}, {"railE2", 200}});

    for (const char* signal : {"sem0|railW1|railA1", "sem1|railA2|vyh1_pth2", "sem2|railB1|vyh2_pth1",
                               "sem3|railB1|vyh1_pth1", "sem4|vyh1_pth1|railA1", "smf5|railD1|vyhX4_pth2"})
        yard.addSignal(signal);
}

// The parameter is the frame rate, and it also seeds both random generators, so a failure can be
// repeated while the three runs get different clicks.
class SafetyRule : public testing::TestWithParam<int> {};

// A train that holds all that it stands on shares no segment, and no switch can move under it.
TEST_P(SafetyRule, HoldsUnderAnHourOfRandomClicks)
{
    Layout yard;
    yard.framesPerSecond = GetParam();
    addJunctionStation(yard);
    yard.load("[params]\nconcurrent_trains 3\nhour_train_freq 600\n"
              "[io_defs]\nrailW1 io\nrailW2 io\nrailE1 io\nrailE2 io\n"
              "[io_pairs]\nrailW1 railE1\nrailW2 railE2\nrailE1 railW2\nrailE2 railW1\n"
              "[predef_trains]\nlocal\nshunter\n");
    // The game draws from its own generator, so that one needs a seed as well as the one that
    // picks the clicks.
    random15::srand(GetParam());
    std::mt19937 random(GetParam());
    constexpr const char* kSwitches[] = {"vyh1", "vyh2", "vyh3", "vyhX4"};
    constexpr const char* kSignals[] = {"sem0", "sem1", "sem2", "sem3", "sem4", "smf5"};

    std::set<const RailSegment*> visited;
    while (yard.rules.elapsed() < 3600) {
        yard.run(0.25s);
        // Fetched anew after every run, as trains come and go while time passes. The clicks below
        // do not advance the clock.
        const auto trains = yard.network.trains();
        // Of 100 throws, 15 click a switch, 10 a signal and 3 a train, and the rest do nothing.
        // With four throws a second, an hour brings about 14,400 throws and some 2,160 clicks on
        // switches.
        if (const auto dice = random() % 100; dice < 15)
            yard.clickSwitch(kSwitches[random() % std::size(kSwitches)]);
        else if (dice < 25)
            yard.clickSignal(kSignals[random() % std::size(kSignals)]);
        else if (dice < 28 && !trains.empty())
            yard.network.onTrainClicked(*trains[random() % trains.size()]);

        for (const Train* train : trains) {
            for (const RailSegment* segment : yard.segmentsUnder(*train)) {
                // A segment has one occupant, so if two trains stood on it the check would fail
                // for one of them. isPathOn fails if a switch has moved under the train.
                ASSERT_TRUE(segment->occupant() == train && segment->isPathOn())
                    << segment->name() << " at " << yard.rules.elapsed() << " s";
                visited.insert(segment);
            }
        }
    }

    // The hour was a busy one.
    EXPECT_GE(visited.size(), 22u);
    EXPECT_GT(yard.onlooker.events[TutorialEvent::TrainOut], 0);
    EXPECT_GT(yard.onlooker.events[TutorialEvent::SwitchChange], 100);
    EXPECT_GT(yard.onlooker.events[TutorialEvent::ProximityLock], 100);
}

// The steps range from 50 ms down to about 7 ms, so the rule must not depend on how far a train
// moves in one frame.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, SafetyRule, testing::Values(20, 60, 144),
                         testing::PrintToStringParamName());

TEST(Safety, ATrainThatBacksOntoPointsKeepsThemWhenTheirFarEndCloses)
{
    Layout yard;
    addFork(yard);
    yard.addSignal("sem1|vyh1_pth1|railA");
    yard.load(kForkPortals);
    // Backing at a speed of only 5 gives the test time to close the signal while the train is
    // partly on the points.
    yard.addVehicle("crawler", "fw_speed 60\nbw_speed 5\n");
    Train& train = yard.spawn("crawler", "railIn", "railOut2");
    ASSERT_TRUE(yard.runUntilStopped(train));

    // Its tail is on the points and its head not yet, when the signal beyond them closes.
    yard.network.onTrainClicked(train);
    ASSERT_TRUE(yard.runUntil([&] { return wagonX(train) < 345; }, 2min));
    // Set directly and not by a click, which could be refused while the train is so near.
    yard.network.findSemaphore("sem1")->setOpen(false);
    ASSERT_TRUE(yard.runUntilStopped(train));

    yard.network.onTrainClicked(train);
    // On the way out the points must stay occupied in every frame until the head is at 350 m. If
    // they were given up at the stop or at the turn, a switch could move under the tail.
    while (wagonX(train) < 350) {
        ASSERT_EQ(yard.segment("vyh1_pth1").occupant(), &train);
        yard.frame();
    }
}

} // namespace
} // namespace ferrovane::test
