// From each starter level's opening view, every way of flying the camera ends with the goal in view: near
// the picture's middle, and above the HUD, which covers the picture below 1058.

#include "playthroughs/observations.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <regex>

namespace ferrovane::test {
namespace {

using namespace script;

/// Where the aim found the goal after the flight.
const std::string kAfterTheFlight = "wait 3\n";
std::string findAgain(const std::string& node)
{
    return "aim " + node + "\nprint pointer\n";
}

void expectNearTheMiddle(const Outcome& outcome, std::size_t flights)
{
    const std::vector<Vec2> places = printedPointers(outcome);
    ASSERT_EQ(places.size(), flights) << outcome.log;
    for (const Vec2 place : places) {
        // A train is aimed at by its first wagon, which may lie well behind the head, its goal.
        EXPECT_NEAR(place.x, 800, 650);
        EXPECT_GT(place.y, 300);
        EXPECT_LT(place.y, 950);
    }
}

struct Flights : testing::TestWithParam<int> {};

TEST_P(Flights, EndWithTheGoalInViewFromTheOpeningView)
{
    // The first train has come out of its tunnel by then.
    const std::string start = toLevel(GetParam()) + "wait 14\n";
    const std::string ways[] = {
        // a double click on the scenery
        "aim ms:ground\nkey mbtn_0\nwait 0.1\nkey mbtn_0\n" + kAfterTheFlight + findAgain("ms:ground"),
        // a click on the middle of the overview map
        "down m\n" + click({32 + 768, 32 + 497}) + "up m\n" + kAfterTheFlight + findAgain("ms:ground"),
        // a click on the first train's row
        "move 460 1098\nkey mbtn_0\n" + kAfterTheFlight + findAgain("train"),
    };
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        const TempFolder player;
        unlockEveryLevel(player);
        expectNearTheMiddle(playThrough(player, start + way), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(StarterLevels, Flights, testing::Range(0, 4));

TEST(Flights, TheTutorialsButtonShowsItsTrain)
{
    // The signal's lesson remembers the train that it waits for; here it offers the button too.
    const TempFolder data;
    std::filesystem::copy(buildFolder() / "data", data.path(), std::filesystem::copy_options::recursive);
    std::string tutorial = data.read("tutorial.dat");
    tutorial = std::regex_replace(tutorial, std::regex("tutorial 1 off"), "tutorial 1 on");
    data.write("tutorial.dat", tutorial);

    const TempFolder player;
    const Outcome outcome =
        runHeadless(data.path(), player,
                    toTraining() + choose("Skip") + "wait 12\npoint Show train\nkey mbtn_0\n" +
                        kAfterTheFlight + findAgain("train"));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    expectNearTheMiddle(outcome, 1);
}

} // namespace
} // namespace ferrovane::test
