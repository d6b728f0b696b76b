// A followed train is in the picture: its locomotive and its first marker lie above the HUD, which covers the
// picture below 1058, and in the middle half of its width, over the line that the train stands on.

#include "base/format.h"
#include "playthroughs/observations.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using namespace script;

const std::string kFollowTheFirstRow = "move 460 1098\nkey mbtn_2\n";
const std::string kLook = "print camera\n";
/// The first mesh below a train is its locomotive's body, and the first below the icon anchor its first
/// marker.
const std::string kFindTheTrain = "try aim train\nprint pointer\ntry aim tfm:icon\nprint pointer\n";

void expectTheTrainInThePicture(const Outcome& outcome)
{
    EXPECT_THAT(outcome.output, testing::Not(testing::HasSubstr("failed:")));
    const std::vector<Vec2> places = printedPointers(outcome);
    ASSERT_EQ(places.size(), 2) << outcome.output;
    for (const Vec2 place : places) {
        EXPECT_NEAR(place.x, 800, 400);
        EXPECT_GT(place.y, 0);
        EXPECT_LT(place.y, 1058);
    }
}

/// A starter level, and a moment of its round when its first train waits at its entry signal.
struct Waiting {
    const char* level;
    int steps;
    double seconds;

    friend void PrintTo(const Waiting& waiting, std::ostream* out) { *out << waiting.level; }
};

struct FollowingATrain : testing::TestWithParam<Waiting> {};

TEST_P(FollowingATrain, ThatWaitsAtItsEntryShowsItsLocomotiveAndMarker)
{
    const TempFolder player;
    unlockEveryLevel(player);
    const Outcome outcome =
        playThrough(player, toLevel(GetParam().steps) + formatString("wait %g\n", GetParam().seconds) +
                                kFollowTheFirstRow + "wait 1\n" + kLook + "wait 1\n" + kLook + kFindTheTrain);
    const std::vector<Sight> sights = printedSights(outcome);
    ASSERT_EQ(sights.size(), 2);
    EXPECT_LT(sights[0].from.y, 5000) << "the camera rides with the train, not at the opening view";
    EXPECT_EQ(sights[1], sights[0]) << "the train stands";
    expectTheTrainInThePicture(outcome);
}

INSTANTIATE_TEST_SUITE_P(StarterLevels, FollowingATrain,
                         testing::Values(Waiting{"training", 0, 12}, Waiting{"level002", 1, 30},
                                         Waiting{"level003", 2, 35}, Waiting{"level001", 3, 12}),
                         [](const auto& waiting) { return std::string(waiting.param.level); });

TEST(FollowingATrain, UnderWayShowsItsLocomotiveAndMarker)
{
    const TempFolder player;
    const Outcome outcome =
        playThrough(player, toLevel(0) + "wait 12\naim ms:click_east_approach\nkey mbtn_0\n" +
                                kFollowTheFirstRow + "wait 8\n" + kLook + kFindTheTrain);
    ASSERT_EQ(printedSights(outcome).size(), 1);
    EXPECT_LT(printedSights(outcome)[0].from.y, 5000) << "the camera rides with the train";
    expectTheTrainInThePicture(outcome);
}

} // namespace
} // namespace ferrovane::test
