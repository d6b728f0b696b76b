// In each starter level, every way of flying the camera ends facing the goal: within the middle third of the
// picture's width and between a quarter and three quarters of its height, so above the HUD, which covers the
// picture below 1058.

#include "base/format.h"
#include "playthroughs/observations.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <span>

namespace ferrovane::test {
namespace {

using namespace script;

/// Where the aim found the goal after the flight.
const std::string kAfterTheFlight = "wait 3\n";
std::string findAgain(const std::string& node)
{
    return "aim " + node + "\nprint pointer\n";
}

void expectFaced(Vec2 place)
{
    EXPECT_GT(place.x, 1600.0f / 3);
    EXPECT_LT(place.x, 1600.0f * 2 / 3);
    EXPECT_GT(place.y, 1200.0f / 4);
    EXPECT_LT(place.y, 1200.0f * 3 / 4);
}

void expectNearTheMiddle(const Outcome& outcome, std::size_t flights)
{
    const std::vector<Vec2> places = printedPointers(outcome);
    ASSERT_EQ(places.size(), flights) << outcome.log;
    for (const Vec2 place : places)
        expectFaced(place);
}

struct StarterLevel {
    const char* name;
    GameMode mode;
    /// How far down the mode's list of levels it comes.
    int steps;
    /// When its first train waits at its entry signal, in seconds after the start.
    double firstWait;
};

// In time attack the training level comes first; free run starts with level001.
constexpr StarterLevel kStarterLevels[] = {
    {"training", GameMode::TimeAttack, 0, 12},          {"level001", GameMode::TimeAttack, 1, 14},
    {"level002", GameMode::TimeAttack, 2, 32},          {"level003", GameMode::TimeAttack, 3, 37},
    {"level001 in free run", GameMode::FreeRun, 0, 14}, {"level002 in free run", GameMode::FreeRun, 1, 32},
    {"level003 in free run", GameMode::FreeRun, 2, 37},
};

std::string toLevel(const StarterLevel& level)
{
    if (level.mode == GameMode::TimeAttack && level.steps == 0)
        return toTraining() + skipTutorial();
    std::string lines = toMainMenu() + toLevelSelect(level.mode);
    for (int i = 0; i < level.steps; ++i)
        lines += selectNextLevel();
    return lines + startLevel();
}

std::string nameOf(const testing::TestParamInfo<int>& info)
{
    std::string name = kStarterLevels[info.param].name;
    std::ranges::replace(name, ' ', '_');
    return name;
}

/// The front of each train's first vehicle, from the oldest train on.
const std::string kHeads = "places train > tfm:wagon";
const std::string kFindHeads = "print " + kHeads + "\n";
constexpr int kRows = 12;

std::string clickRow(int row, const std::string& button)
{
    return formatString("move %d %d\nkey %s\n", 460 + 136 * (row % 6), 1098 + 48 * (row / 6), button.c_str());
}

/// A click on each row of the train table in turn, each after a look at the trains' heads and `before`.
std::string clickEveryRow(const std::string& before)
{
    std::string lines;
    for (int row = 0; row < kRows; ++row)
        lines += before + kFindHeads + clickRow(row, "mbtn_0") + kAfterTheFlight + kFindHeads;
    return lines;
}

/// A new train takes the next free row, and no train leaves while its entry signal stays red: so the n-th
/// train is the n-th row's, and a row beyond the trains is empty.
void expectEveryRowsFlightToFaceItsTrain(std::span<const Places> heads, int passes)
{
    ASSERT_EQ(heads.size(), 2 * kRows * passes);
    int flights = 0;
    for (std::size_t look = 0; look < heads.size(); look += 2) {
        const auto row = (look / 2) % kRows;
        const auto& before = heads[look];
        const auto& after = heads[look + 1];
        ASSERT_GE(after.size(), before.size()) << "no train has left";
        if (row >= before.size())
            continue;
        SCOPED_TRACE(formatString("row %zu of %zu, pass %zu", row + 1, before.size(), look / 2 / kRows + 1));
        ++flights;
        ASSERT_TRUE(after[row]) << "out of view";
        expectFaced(*after[row]);
    }
    EXPECT_GE(flights, passes);
}

enum class Moment { Early, FirstWait, TwoMinutesIn };

double secondsTo(Moment moment, const StarterLevel& level)
{
    switch (moment) {
    case Moment::Early:
        return 3;
    case Moment::FirstWait:
        return level.firstWait;
    case Moment::TwoMinutesIn:
        return 120;
    }
    return 0;
}

struct RowFlights : testing::TestWithParam<std::tuple<int, Moment>> {};

TEST_P(RowFlights, FaceTheirTrainFromTheOpeningViewAfterAnEarlierFlightAndFromTheFollowView)
{
    const auto [level, moment] = GetParam();
    // Early on, the first train is still in its tunnel, where it cannot be followed.
    const bool fromTheFollowView = moment != Moment::Early;
    std::string lines =
        toLevel(kStarterLevels[level]) + formatString("wait %g\n", secondsTo(moment, kStarterLevels[level]));
    // The first train stands.
    lines += kFindHeads + "wait 1\n" + kFindHeads;
    lines += clickEveryRow("");
    const std::string follow = clickRow(0, "mbtn_2") + "wait 1\nprint camera\n";
    if (fromTheFollowView)
        lines += clickEveryRow(follow);

    const TempFolder player;
    unlockEveryLevel(player);
    const Outcome outcome = playThrough(player, lines);
    const std::vector<Places> heads = printedPlaces(outcome, kHeads);
    ASSERT_GE(heads.size(), 2) << outcome.log;
    ASSERT_FALSE(heads[0].empty()) << "a train has come";
    if (moment == Moment::FirstWait) {
        EXPECT_EQ(heads[0][0], heads[1][0]) << "the first train waits";
    }
    for (const Sight& sight : printedSights(outcome))
        EXPECT_LT(sight.from.y, 4000) << "the first train is followed, from low down";
    expectEveryRowsFlightToFaceItsTrain(std::span(heads).subspan(2), fromTheFollowView ? 2 : 1);
}

std::string nameOfRun(const testing::TestParamInfo<std::tuple<int, Moment>>& info)
{
    const auto [level, moment] = info.param;
    constexpr const char* kMomentNames[] = {"early", "when_the_first_train_waits", "two_minutes_in"};
    return nameOf({level, 0}) + "_" + kMomentNames[static_cast<int>(moment)];
}

INSTANTIATE_TEST_SUITE_P(StarterLevels, RowFlights,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kStarterLevels))),
                                          testing::Values(Moment::Early, Moment::FirstWait,
                                                          Moment::TwoMinutesIn)),
                         nameOfRun);

struct Flights : testing::TestWithParam<int> {};

TEST_P(Flights, EndWithTheGoalInViewFromTheOpeningView)
{
    // The first train has come out of its tunnel by then.
    const std::string start = toLevel(kStarterLevels[GetParam()]) + "wait 14\n";
    const std::string ways[] = {
        // a double click on the scenery
        "aim ms:ground\nkey mbtn_0\nwait 0.1\nkey mbtn_0\n" + kAfterTheFlight + findAgain("ms:ground"),
        // a click on the middle of the overview map
        "down m\n" + click({32 + 768, 32 + 497}) + "up m\n" + kAfterTheFlight + findAgain("ms:ground"),
    };
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        const TempFolder player;
        unlockEveryLevel(player);
        expectNearTheMiddle(playThrough(player, start + way), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(StarterLevels, Flights,
                         testing::Range(0, static_cast<int>(std::size(kStarterLevels))), nameOf);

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
                        kAfterTheFlight + kFindHeads);
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    const std::vector<Places> heads = printedPlaces(outcome, kHeads);
    ASSERT_EQ(heads.size(), 1);
    ASSERT_FALSE(heads[0].empty());
    ASSERT_TRUE(heads[0][0]) << "out of view";
    expectFaced(*heads[0][0]);
}

} // namespace
} // namespace ferrovane::test
