// Every way from one screen to another. A screen is known by all of its labels, so a window that was left
// behind shows too. Each run must also be clean: no missing picture, sound or string.

#include "base/text.h"
#include "playthroughs/observations.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using namespace script;

// Patterns for the labels on screen, each followed by a semicolon.
const std::string kVersion = "v1.0d;";
// These patterns must match the whole list of labels in its order, so one label too many fails as
// surely as one too few.
const std::string kMain = "Main menu;Play;Options;Quit;" + kVersion;
const std::string kModes = "Choose a mode;Time attack;Checkpoint;Free run;Sandbox;Back;" + kVersion;
const std::string kOptions = "Options;Graphics;Sound;Controls;Back;" + kVersion;
// The `.*` can span any number of labels, so between Resolution and Advanced this pattern does not
// notice an extra one.
const std::string kGraphics = "Graphics;Resolution;.*;Advanced;Apply;OK;Back;" + kVersion;
const std::string kAdvanced = "Advanced graphics;Low;.*;Weather;Apply;OK;Back;" + kVersion;
const std::string kSound = "Sound;Sound volume;[0-9]+%;Music volume;[0-9]+%;Back;" + kVersion;
const std::string kControls = "Controls;Move forward;W;.*;Reverse mouse;OK;Back;" + kVersion;
const std::string kPaused = "Paused;Resume;Restart;Main menu;Options;Quit;" + kVersion;
// The dot after `game` matches any one character, here the punctuation at the end of the question.
const std::string kQuestion = "Quit;Do you want to leave the game.;Yes;No;" + kVersion;
// The last part allows more text within the final label but no further semicolon, so a label after
// it would fail.
const std::string kRoundEnd = kVersion + "Restart;Next level;Main menu;The round is over[^;]*;";

std::string levelSelect(const std::string& mode, const std::string& level)
{
    // The level may itself be a pattern: `[^;]+` accepts whichever level is shown.
    return mode + ';' + level + ";Start;Back;" + kVersion;
}

/// The panels hold nothing but numbers, and one of them is a clock that reads so. Chance may send a
/// train of a kind that the tutorial explains.
std::string playing(const std::string& clock)
{
    // Takes any run of numeric labels, with or without a tutorial window among them. With the
    // clock `00:00:0[0-2]`, the labels `12;00:00:01;-5;` match, but `12;00:00:07;` does not,
    // because no label there reads as the clock should.
    const std::string others = "([-+0-9:]+;|Skip;.*;Tutorial;)*";
    return others + clock + ';' + others;
}

// The script that leaves the current screen, and the pattern for the labels of the screen that it
// must lead to.
struct Step {
    std::string input;
    std::string screen;
};

/// Takes the steps in turn, from the main menu.
void walk(const std::vector<Step>& steps)
{
    // All steps become one script and one run, so a step begins with whatever the steps before it
    // left behind, such as the focus, the pointer's place and the round's clock.
    std::string lines = toMainMenu();
    for (const Step& step : steps)
        lines += step.input + "labels\nprint window\n";
    const TempFolder player;
    unlockEveryLevel(player);
    const Outcome outcome = playThrough(player, lines);

    // The window's line only parts one screen's labels from the next's.
    auto step = steps.begin();
    // Collects one screen's labels: `label: Play` and `label: Quit` become `Play;Quit;`. Any other
    // line ends the screen, so a step's input must not print anything itself.
    std::string shown;
    for (const std::string_view line : splitTokens("\n", outcome.output)) {
        if (constexpr std::string_view kLabel = "label: "; line.starts_with(kLabel)) {
            shown.append(line.substr(kLabel.size())) += ';';
            continue;
        }
        // The exchange empties the text for the next screen. A mismatch ends the walk here, since
        // the screens after a wrong turn would no longer fit their steps.
        ASSERT_THAT(std::exchange(shown, ""), testing::MatchesRegex(step->screen))
            << "step " << step - steps.begin() << ":\n"
            << step->input;
        ++step;
    }
}

// Added to the wait that choose() already has, for the places where a level is loaded or left.
const std::string kLoad = "wait 2\n";

/// From the options and back to them.
const std::vector<Step> kRoundOfOptions = {
    {choose("Graphics"), kGraphics}, {choose("Advanced"), kAdvanced},
    {choose("OK"), kGraphics},       {choose("Advanced"), kAdvanced},
    {choose("Back"), kGraphics},     {choose("Advanced"), kAdvanced},
    {escape(), kGraphics},           {choose("OK"), kOptions},
    {choose("Graphics"), kGraphics}, {choose("Back"), kOptions},
    {choose("Graphics"), kGraphics}, {escape(), kOptions},
    {choose("Sound"), kSound},       {choose("Back"), kOptions},
    {choose("Sound"), kSound},       {escape(), kOptions},
    {choose("Controls"), kControls}, {choose("OK"), kOptions},
    {choose("Controls"), kControls}, {choose("Back"), kOptions},
    {choose("Controls"), kControls}, {escape(), kOptions},
};

// The second walk has to begin on the screen where the first ends, since a step does not say where
// it starts from.
std::vector<Step> operator+(std::vector<Step> first, const std::vector<Step>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// For the modes whose list opens on Millbrook Junction. The time attack opens on Training instead
// and would fail at the second step.
std::vector<Step> toFirstLevel(const std::string& mode)
{
    return {{choose("Play"), kModes},
            {choose(mode), levelSelect(mode, "Millbrook Junction")},
            {choose("Start") + kLoad, playing("00:00:0[0-2]")}};
}

TEST(ScreenGraph, LeadsThroughTheFrontMenusByMouse)
{
    std::vector<Step> steps = {{choose("Play"), kModes}};
    for (const std::string mode : {"Time attack", "Checkpoint", "Free run", "Sandbox"}) {
        // Only the time attack offers the training level. It is also the one left by Escape, the
        // others by their Back button, so both ways out of the level select are taken.
        const bool hasTraining = mode == "Time attack";
        steps.push_back({choose(mode), levelSelect(mode, hasTraining ? "Training" : "Millbrook Junction")});
        steps.push_back({hasTraining ? escape() : choose("Back"), kModes});
    }
    // The loop ends on the choice of modes, so the walk goes on from there with Back.
    walk(steps +
         std::vector<Step>{{choose("Back"), kMain},
                           {choose("Play"), kModes},
                           {escape(), kMain},
                           {choose("Options"), kOptions}} +
         kRoundOfOptions +
         std::vector<Step>{{choose("Back"), kMain},
                           {choose("Options"), kOptions},
                           {escape(), kMain},
                           {choose("Quit"), kQuestion},
                           {choose("No"), kMain},
                           {escape(), kQuestion},
                           {escape(), kMain}});
}

// The round is paused after about ten seconds. The tour of the options has 22 steps of at least
// 1.5 seconds, more than half a minute in all, yet the clock must read 10 to 14 seconds on return,
// so it can't have run meanwhile. Resume and Escape both have to carry on with the same round,
// while Restart has to begin at zero.
TEST(ScreenGraph, HoldsARoundWhileTheOptionsAreFirstOpenedFromThePauseMenu)
{
    walk(toFirstLevel("Free run") +
         std::vector<Step>{{"wait 10\n" + escape(), kPaused}, {choose("Options"), kOptions}} +
         kRoundOfOptions +
         std::vector<Step>{{choose("Back"), kPaused},
                           {choose("Quit"), kQuestion},
                           {choose("No"), kPaused},
                           {choose("Resume") + "wait 0.5\n", playing("00:00:1[0-4]")},
                           {escape(), kPaused},
                           {escape() + "wait 0.5\n", playing("00:00:1[1-6]")},
                           {escape(), kPaused},
                           {choose("Restart") + kLoad, playing("00:00:0[0-2]")},
                           {escape(), kPaused},
                           {choose("Main menu") + kLoad, levelSelect("Free run", "Millbrook Junction")},
                           {choose("Start") + kLoad + escape(), kPaused}});
}

// The clock counts down after a restart: 150 seconds are 00:02:30, so soon after loading it reads
// 00:02:27 to 00:02:29, and for the next level's 180 seconds 00:02:57 to 00:02:59. Waiting one
// second more than the full time is sure to pass the end.
TEST(ScreenGraph, LeavesTheEndOfARoundByEachOfItsButtons)
{
    // Left alone, the first level's time runs out after 150 seconds and the second's after 180.
    walk(toFirstLevel("Checkpoint") +
         std::vector<Step>{{"wait 151\n", kRoundEnd},
                           {choose("Restart") + kLoad, playing("00:02:2[7-9]")},
                           {"wait 151\n", kRoundEnd},
                           {choose("Next level") + kLoad, playing("00:02:5[7-9]")},
                           {"wait 181\n", kRoundEnd},
                           {choose("Main menu") + kLoad, levelSelect("Checkpoint", "[^;]+")}});
}

TEST(ScreenGraph, TakesClicksFromAPointerThatNeverMoves)
{
    // Clicks without a move first, so the new screen has to find out by itself what lies under the
    // pointer. Options is the second line of the main menu and Sound the second of the options, so
    // the click that opened one opens the other. In the pause menu Options is fourth, where the
    // options have Back, so there the same click goes to and fro.
    const std::string again = "key mbtn_0\nwait 1.5\n";
    walk({{choose("Options"), kOptions},
          {again, kSound},
          {escape(), kOptions},
          {again, kSound},
          {escape() + escape(), kMain},
          {again, kOptions},
          {escape() + choose("Play"), kModes},
          {again, levelSelect("Time attack", "Training")},
          {selectNextLevel() + again, levelSelect("Time attack", "Copper Ridge")},
          {choose("Start") + kLoad + escape(), kPaused},
          {choose("Options"), kOptions},
          {again, kPaused},
          {again, kOptions}});
}

/// Presses those keys, and then Enter.
std::string enterAfter(std::string_view keys)
{
    std::string lines;
    for (const std::string_view key : splitTokens(" ", keys))
        lines += "key " + std::string(key) + '\n';
    return lines + "key enter\nwait 1.5\n";
}

// The main menu opens on its first button. The others open on their last at first, and later on the one that
// has gone longest without the focus; only the question always opens on No.
TEST(ScreenGraph, CanBeWalkedByKeyboardAlone)
{
    // The options show the rule. They open on Back, so Up reaches Controls. Next time they open on
    // Graphics, which has not had the focus yet, and Down reaches Sound. By then Back has waited
    // longest, and Down goes round from it to Graphics. A step added or removed shifts the focus
    // in later visits to the same menu, so the keys after it may need to change.
    walk({{enterAfter("down"), kOptions},
          {enterAfter("up"), kControls},
          {escape(), kOptions},
          {enterAfter("down"), kSound},
          {enterAfter(""), kOptions},
          {enterAfter("down"), kGraphics},
          {enterAfter(""), kOptions},
          {enterAfter("tab"), kMain},
          {enterAfter("down down"), kQuestion},
          {enterAfter(""), kMain},
          {enterAfter(""), kModes},
          {enterAfter(""), kMain},
          {enterAfter(""), kModes},
          {enterAfter("down down"), levelSelect("Free run", "Millbrook Junction")},
          {enterAfter("up") + kLoad, playing("00:00:0[0-2]")},
          {"wait 10\n" + escape(), kPaused},
          {enterAfter("up"), kOptions},
          {enterAfter("down down"), kPaused},
          {enterAfter("") + "wait 0.5\n", playing("00:00:1[0-4]")},
          {escape(), kPaused},
          {enterAfter("") + kLoad, playing("00:00:0[0-2]")},
          {escape(), kPaused},
          {enterAfter("") + kLoad, levelSelect("Free run", "Millbrook Junction")},
          {escape() + escape(), kMain}});
}

// Yes is reached by mouse from the main menu, by keyboard, where the question opens on No and Up
// leads to Yes, and by mouse from the pause menu.
TEST(ScreenGraph, EndsTheGameAtYes)
{
    for (const std::string& way :
         {toMainMenu() + choose("Quit") + clickOn("Yes"), toMainMenu() + escape() + enterAfter("up"),
          toTraining() + escape() + choose("Quit") + clickOn("Yes")}) {
        const TempFolder player;
        // Run without playThrough(), which demands a clean run. Here the script is meant to fail:
        // `labels` comes after the end of the game, and its failure is the proof that the game has
        // ended.
        const Outcome outcome = runHeadless(buildFolder() / "data", player, way + "wait 0.1\nlabels\n");
        EXPECT_THAT(outcome.lastLine(), testing::EndsWith("'labels' failed: the game ended before it"))
            << way;
    }
}

// The parameter is the number of steps from the first level in the time attack's list: 0 is
// Training and 2 is Copper Ridge.
class EveryLevel : public testing::TestWithParam<int> {};

// Lets the level run for 45 seconds so that trains can come, then holds the map open while a
// screenshot is taken. The clean run does most of the checking, as a missing file or string fails
// it. The clock must then read forty-odd seconds, so the round is still going.
TEST_P(EveryLevel, HasAllThatItsPanelsMapAndTrainsAskFor)
{
    std::string lines = toMainMenu() + toLevelSelect(GameMode::TimeAttack);
    for (int i = 0; i < GetParam(); ++i)
        lines += selectNextLevel();
    const TempFolder player;
    // Without this the later levels could not be started from the list.
    unlockEveryLevel(player);
    // A texture of the world is read only when it is drawn.
    playThrough(player,
                lines + startLevel() + "wait 45\nlabels\ndown m\nwait 0.2\nscreenshot " +
                    (player / "map.png").string() + "\nup m\nexpect 00:00:4\n",
                {"--window", "160x120"});
}

// The range leaves out its end, so this makes four tests, 0 to 3. A further starter level needs a
// higher end here.
INSTANTIATE_TEST_SUITE_P(Starter, EveryLevel, testing::Range(0, 4));

} // namespace
} // namespace ferrovane::test
