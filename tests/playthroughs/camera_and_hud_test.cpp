// The training level, whose opening view looks down along +Z with +X to its right.

#include "playthroughs/observations.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace ferrovane::test {
namespace {

using namespace script;

const std::string kLook = "print camera\n";
const std::string kAtFirstCell = "move 460 1098\n";

/// Starts with the first train standing at its red signal.
Outcome playTraining(const std::string& lines)
{
    const TempFolder player;
    // The twelve seconds bring the train to its signal, so the lines given start from the same
    // situation in each test.
    return playThrough(player, toTraining() + skipTutorial() + "wait 12\n" + lines);
}

// The place to drag to is absolute. From 800 600, "820 580" is therefore 20 to the right and 20
// up. The short wait comes before the release, while the button is still down.
std::string drag(const std::string& button, const std::string& to)
{
    return "move 800 600\ndown " + button + "\nmove " + to + "\nwait 0.1\nup " + button + '\n';
}

/// How far apart two places are, seen from above, in metres.
float metresBetween(Vec3 a, Vec3 b)
{
    // Places are in centimetres, hence the division.
    return std::hypot(a.x - b.x, a.z - b.z) / 100;
}

/// "+", "-" or "0" for each axis.
std::string signsOf(Vec3 change, float least)
{
    // A change smaller than the least counts as none: with a least of 100, (0, -40, 250) gives
    // "00+".
    std::string signs;
    for (const float value : {change.x, change.y, change.z})
        signs += std::abs(value) < least ? '0' : value > 0 ? '+' : '-';
    return signs;
}

TEST(Camera, AnswersEveryKeyTheWheelAndBothDrags)
{
    constexpr double kHeld = 0.3;
    // Each is undone by the next, so that all start from about the opening view.
    const struct {
        // The two patterns are regular expressions over the signs of x, y and z, so a plus is
        // escaped, and a dot takes whichever sign comes out.
        std::string input;
        const char* moves;
        const char* turns;
    } ways[] = {
        {hold("w", kHeld), "00\\+", "000"},
        {hold("s", kHeld), "00-", "000"},
        {hold("a", kHeld), "-00", "000"},
        {hold("d", kHeld), "\\+00", "000"},
        {hold("f", kHeld), "0-0", "000"},
        {hold("r", kHeld), "0\\+0", "000"},
        {hold("x", kHeld), "0-\\+", "000"},
        {hold("z", kHeld), "0\\+-", "000"},
        {"wheel 1\n", "0-0", "000"},
        {"wheel -1\n", "0\\+0", "000"},
        {drag("mbtn_1", "820 580"), "\\+0\\+", "000"},
        {drag("mbtn_1", "780 620"), "-0-", "000"},
        {hold("q", kHeld), "000", "-0."},
        {hold("e", kHeld), "000", "\\+0."},
        {hold("t", kHeld), "000", "0\\+\\+"},
        {hold("g", kHeld), "000", "0--"},
        {drag("mbtn_2", "830 570"), "000", "\\+\\+."},
        {"down lcontrol\n" + drag("mbtn_1", "770 630") + "up lcontrol\n", "000", "--."},
    };
    // One look comes before the first input and one after each, so way i lies between looks i and
    // i + 1. The two seconds of waiting keep one movement from running into the next look.
    std::string lines = kLook;
    for (const auto& way : ways)
        lines += way.input + "wait 2\n" + kLook;

    const std::vector<Sight> sights = printedSights(playTraining(lines));
    ASSERT_EQ(sights.size(), std::size(ways) + 1);
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(ways[i].input);
        // A way that moves the camera must leave its direction alone, and one that turns it must
        // leave its place, so both are compared for each.
        EXPECT_THAT(signsOf(sights[i + 1].from - sights[i].from, 100), testing::MatchesRegex(ways[i].moves));
        EXPECT_THAT(signsOf(sights[i + 1].ahead - sights[i].ahead, 20), testing::MatchesRegex(ways[i].turns));
    }
}

TEST(Camera, FliesToATrainToAPointOfTheMapAndToADoubleClick)
{
    // From the level's layout. A flight keeps its height, and from up here ends where it looks down at its
    // goal at 54 degrees: 0.73 m short for each metre of height, or where it is within 10 m of that place.
    constexpr Vec3 kEntry{9800, 0, 5000};
    constexpr Vec3 kMiddleOfBoard{0, 0, 0};
    const std::string fly = "wait 3\n" + kLook;
    // The five looks are the opening view, then one after each of four attempts: the train's cell,
    // the middle of the map with m held down, two clicks 0.3 seconds too far apart, and a real
    // double click on the same spot.
    const std::vector<Sight> sights =
        printedSights(playTraining(kLook + kAtFirstCell + "key mbtn_0\n" + fly +               //
                                   "down m\n" + click({32 + 768, 32 + 497}) + "up m\n" + fly + //
                                   click({800, 900}) + "wait 0.3\nkey mbtn_0\n" + fly +        // too slow
                                   "key mbtn_0\nkey mbtn_0\n" + fly));
    ASSERT_EQ(sights.size(), 5);
    // The factor is the tangent of 36 degrees, what is left of a right angle after looking down at
    // 54. From 200 m up, the camera stops 145.3 m short of its goal.
    const float standOff = sights[0].from.y / 100 * 0.7265425f;
    EXPECT_NEAR(metresBetween(sights[1].from, kEntry), standOff, 30);
    EXPECT_NEAR(sights[1].from.y, sights[0].from.y, 1);
    EXPECT_NEAR(metresBetween(sights[2].from, kMiddleOfBoard), standOff, 10);
    // Equality shows that the slow pair of clicks started no flight at all.
    EXPECT_EQ(sights[3], sights[2]);
    EXPECT_GT(metresBetween(sights[4].from, sights[3].from), 20);
    EXPECT_NEAR(sights[4].from.y, sights[3].from.y, 1);
}

TEST(Camera, RidesWithATrainUntilAKeyTakesItBack)
{
    // The signal is opened first, so that the train is under way. The looks then follow a long
    // press, a short press, six seconds of riding, the r key, and two more seconds.
    const std::vector<Sight> sights =
        printedSights(playTraining("aim ms:click_east_approach\nkey mbtn_0\n" + kAtFirstCell +
                                   hold("mbtn_2", 0.5) + kLook + "key mbtn_2\nwait 1\n" + kLook + "wait 6\n" +
                                   kLook + "key r\nwait 2\n" + kLook + "wait 2\n" + kLook));
    ASSERT_EQ(sights.size(), 5);
    EXPECT_GT(sights[0].from.y, 15'000) << "a long press follows no train";
    EXPECT_LT(sights[1].from.y, 3000);
    EXPECT_GT(metresBetween(sights[2].from, sights[1].from), 10);
    // The key ends the ride but still moves the camera a little, so 10 m are allowed here, and
    // next to nothing in the last pair.
    EXPECT_LT(metresBetween(sights[3].from, sights[2].from), 10);
    EXPECT_LT(metresBetween(sights[4].from, sights[3].from), 0.1);
}

TEST(Camera, IsLeftHighAboveTheExitWhenTheFollowedTrainLeaves)
{
    // With the points thrown, the first train calls at the halt and leaves by the blue tunnel.
    const std::vector<Sight> sights = printedSights(
        playTraining("aim ms:click_east_approach\nkey mbtn_0\naim ms:vyhfork_\nkey mbtn_0\n" + kAtFirstCell +
                     "key mbtn_2\nwait 8\n" + kLook + "wait 36\n" + kLook + "wait 2\n" + kLook));
    // The looks come 8, 44 and 46 seconds after the camera began to follow: on the way, after the
    // train has left, and once more to show that nothing moves.
    ASSERT_EQ(sights.size(), 3);
    EXPECT_GT(sights[0].from.y, 1500) << "the train is seen from high behind it";
    EXPECT_EQ(sights[2], sights[1]) << "the train has gone, and the camera rests";
    EXPECT_GT(metresBetween(sights[1].from, sights[0].from), 50);
    EXPECT_GT(sights[1].from.y, 1500) << "not down at the tunnel's mouth";
    EXPECT_LT(sights[1].ahead.y, -300) << "looking down on the exit";
}

TEST(Hud, GoesFromTheBottomToTheTopOutOfSightAndBack)
{
    const std::string toggle = "key h\nwait 1.5\n";
    // The pointer goes to the label by itself, and its printed place tells where the display
    // stands.
    const std::string findTargetScore = "point 7\nprint pointer\n";
    // The display moves up by 1058 - 14 = 1044, so the first cell, at 1098 before, is clicked at
    // 54. The second toggle hides everything, which is when the labels are listed, and the third
    // brings it back to the bottom.
    const Outcome outcome =
        playTraining(findTargetScore + toggle + findTargetScore + "move 460 54\nkey mbtn_2\nwait 0.1\n" +
                     kLook + // the table came along
                     toggle + "labels\n" + toggle + findTargetScore);
    const std::vector<Vec2> places = printedPointers(outcome);
    ASSERT_EQ(places.size(), 3);
    EXPECT_GT(places[0].y, 1058);
    EXPECT_EQ(places[1], (Vec2{places[0].x, places[0].y - 1058 + 14}));
    // The camera can only be this low if the click at the top reached the train's cell.
    EXPECT_LT(printedSights(outcome).at(0).from.y, 3000);
    EXPECT_THAT(printed(outcome, "label"), testing::IsEmpty());
    EXPECT_EQ(places[2], places[0]);
}

TEST(Hud, ShowsATrainsRouteAtARightClickOnItsCell)
{
    // This host plays nothing. It only loads the screenshots, which are written among its textures
    // so that its texture loader finds them by name.
    TestHost viewer;
    std::filesystem::create_directory(viewer.data / "textures");
    const auto shoot = [&viewer](const std::string& name) {
        return "wait 0.2\nscreenshot " + (viewer.data / ("textures/" + name + ".png")).string() + '\n';
    };
    const auto routePixels = [&viewer](const std::string& name) {
        const engine::Image picture = viewer.engine.textures().load(name).value();
        // Pale yellow: red and green nearly full, blue clearly less. Other parts of the picture
        // may match as well, so the test compares two counts instead of asking for none before.
        return std::ranges::count_if(picture.pixels,
                                     [](Colour32 c) { return c.red > 240 && c.green > 240 && c.blue < 190; });
    };
    playTraining(shoot("before") + kAtFirstCell + "key mbtn_1\n" + shoot("after"));
    EXPECT_GT(routePixels("after"), routePixels("before") + 300);
}

TEST(Cursor, TellsWhatAClickWouldDo)
{
    // The steps build on each other in one round: a button pressed in one is released in the next,
    // and a signal opened in one lets the train reach the points in a later one. The order and the
    // waits belong to the expected cursors.
    const std::pair<std::string, std::string> steps[] = {
        {"move 800 900\n", "cursor"},
        {"down mbtn_1\n", "move"},
        {"up mbtn_1\ndown mbtn_2\n", "rot"},
        {"up mbtn_2\naim ms:vyhfork_\n", "junction"},
        {"down m\n", "cursor"},
        {"up m\naim ms:click_halt_exits\n", "semaphore_green"},
        {"key mbtn_0\n", "semaphore_red"},
        {"aim train\n", "train_locked"},
        {"aim ms:click_east_approach\nkey mbtn_0\n", "semaphore_locked"},
        {"wait 7\naim ms:vyhfork_\n", "junction_oc"},
        {"wait 15\naim train\n", "train"},
        {escape(), "cursor"},
        {clickOn("Restart") + "wait 0.6\n", "clock"},
        {"move 800 900\nwait 3\n", "cursor"},
    };
    std::string lines;
    std::vector<std::string> expected;
    for (const auto& [input, cursor] : steps) {
        lines += input + "wait 0.2\nprint cursor\n";
        expected.push_back("ui/cursors/" + cursor);
    }
    EXPECT_THAT(printed(playTraining(lines), "cursor"), testing::ElementsAreArray(expected));
}

} // namespace
} // namespace ferrovane::test
