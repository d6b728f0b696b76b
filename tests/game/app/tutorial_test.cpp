/*
 * Plays short tutorial scripts on a small line with two signals and checks which steps open,
 * queue, close and get saved. A test usually hands its script to begin(), which starts the
 * tutorial and enters a level, then pushes it along with events, mouse scripts or plain running
 * time, and reads the outcome as one letter per step. Every tick updates the camera, the level and
 * the tutorial, in that order. Progress outlives shutdown() in tutorial.save, so within a test one
 * begin() can pick up what an earlier one left.
 */
#include "base/format.h"
#include "base/text.h"
#include "game/app/observer_camera.h"
#include "game/app/tutorial.h"
#include "game/railway/level/level.h"
#include "game/railway/track/semaphore.h"
#include "game/ui/element.h"
#include "support/game_host.h"
#include "support/layout.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

// On the window where it first appears.
const std::string kClickSpot = "move 450 267\nkey mbtn_0\n";
const std::string kClickSkip = "move 450 350\nkey mbtn_0\n";
const std::string kTickSkipAll = "move 364 411\nkey mbtn_0\n";

// The id also picks the texts, so step 0 shows STEP0, STEP0C and STEP0OK. With the default closing
// list a step stays shown until its button is clicked, which keeps the window taken while other
// steps open behind it.
std::string step(int id, const std::string& open, const std::string& close = "close-btn")
{
    return formatString("tutorial %d on 500 STEP%d none\nopen %s\nclose %s\n", id, id, open.c_str(),
                        close.c_str());
}

/// A line with a signal at its entry and another further on.
struct Lesson : testing::Test, Layout {
    // Has to stay above the tutorial, which is built from it: members are constructed in the order
    // of their declaration.
    UiStringTable strings;
    Tutorial tutorial{strings};
    ObserverCamera camera{onlooker};

    Lesson()
    {
        // A bar in a text becomes a line break on screen, so "Click|here" is looked for as two
        // lines.
        data.writeWide("ui_strings_en.dat",
                       "STEP0=Click|here\nSTEP0C=First\nSTEP0OK=Well|done\nSTEP1C=Second\n");
        strings.load();
        addLine({0, 10}, {{"railIn", 200}, {"railA", 100}, {"railB", 100}, {"railOut", 200}});
        addSignal("sem1|railIn|railA");
        addSignal("sem2|railA|railB");
        load("[io_defs]\nrailIn i\nrailOut o\n");
        camera.activate();
        camera.setPose(CameraPose().matrix());
        // The tutorial comes last so that its conditions see the level as this tick has left it.
        onTick = [this] {
            camera.update();
            updateLevel();
            tutorial.update();
        };
    }

    // Shuts down while the strings, the camera and the host still exist; members and bases go only
    // after this body.
    ~Lesson() override { tutorial.shutdown(); }

    // Texts and track are in place by now. A test that wants a save file or another spawn mode has
    // to set it before this call.
    void begin(const std::string& script, std::string_view package = "training.pkg")
    {
        data.write("tutorial.dat", script);
        tutorial.init();
        enter(package);
    }

    // Ends the previous level first, even if there was none. The short run at the end lets the
    // tutorial poll, so steps whose conditions already hold are open or queued on return.
    void enter(std::string_view package)
    {
        tutorial.onLevelEnd();
        tutorial.onPackageLoaded(package);
        tutorial.onLevelStart(camera);
        run(0.1s);
    }

    // An event alone changes nothing the tests look at until the tutorial has had some ticks,
    // hence the run.
    void send(TutorialEvent event, int value = 0)
    {
        notifyTutorial({.event = event, .value = value});
        run(0.1s);
    }

    /// A letter for each step: "-" for off, else waiting, queued, Shown or done.
    std::string states() const
    {
        // Off has the value -1, so one is added to make it index 0; a shown step has 2 and picks
        // the S at index 3.
        std::string letters;
        for (const TutorialStep& each : tutorial.steps())
            letters += "-wqSd"[static_cast<int>(each.state) + 1];
        return letters;
    }
};

TEST_F(Lesson, AFaultInTheScriptIsLoggedAndCostsOnlyItsOwnStep)
{
    struct Case {
        std::string lines;
        std::string message;
        bool isOn;
        std::size_t openingConditions;
    };
    // Follows the faulty header lines, so the reader also has to get past the two lists of a step
    // it has rejected.
    const std::string lists = "open level:0\nclose close-btn\n";
    // The limits show at their edges: id 32 and height 1201 are refused, and of five conditions
    // four are kept.
    const Case cases[] = {
        {"tutorial x on 5 A a\n" + lists, "E/TKV tutorial: id unrecognized", false, 0},
        {"tutorial 32 on 5 A a\n" + lists, "E/TKV tutorial: id out of range", false, 0},
        {"tutorial 0 yes 5 A a\n" + lists, "W/TKV tutorial: on/off unrecognized, assuming off", true, 1},
        {"tutorial 0 on\n" + lists, "E/TKV tutorial: window height missing", false, 0},
        {"tutorial 0 on 1201 A a\n" + lists, "E/TKV tutorial: window height out of range", false, 0},
        {"tutorial 0 on 5 A a\nclose\n", "E/TKV tutorial: expecting 'open'", false, 0},
        {"tutorial 0 on 5 A a\nopen was:1\nopen\n", "E/TKV tutorial: expecting 'close'", false, 1},
        {step(0, "was:1 was:1 was:1 was:1 was:1"), "W/TKV tutorial: too many opening conditions", true, 4},
        {step(0, "", "was:1 was:1 was:1 was:1 was:1"), "W/TKV tutorial: too many closing conditions", true,
         0},
        {step(0, "train-out:x sunrise:5 was:1"), "W/TKV tutorial: unrecognized condition 'sunrise'", true, 1},
        {step(0, "timeout was:1"), "W/TKV tutorial: wrong or missing condition argument", true, 2},
    };
    for (const auto& [lines, message, isOn, openingConditions] : cases) {
        SCOPED_TRACE(lines);
        log.clear();
        // The good step 1 after the fault, behind a remark and an empty line, proves that reading
        // goes on.
        data.write("tutorial.dat", lines + "# a remark\n\n" + step(1, "level:0"));
        const std::vector<TutorialStep> steps = loadTutorialScript("tutorial.dat").value();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, message);
        EXPECT_EQ(steps.at(0).state == TutorialStep::State::Waiting, isOn);
        EXPECT_EQ(steps.at(0).open.conditions.size(), openingConditions);
        EXPECT_EQ(steps.at(1).state, TutorialStep::State::Waiting);
    }
}

// A saved 0 means the tutorial was switched off. Shutting down without a script must not overwrite
// that choice.
TEST_F(Lesson, WithoutAScriptItDoesNothingAndKeepsTheSaveFile)
{
    user.write("tutorial.save", "0\n");
    tutorial.init();
    enter("training.pkg");
    send(TutorialEvent::FastSpot);
    tutorial.shutdown();
    EXPECT_EQ(logged("tutorial"), 0);
    EXPECT_EQ(user.read("tutorial.save"), "0\n");
}

TEST_F(Lesson, ConditionsAreMetInOrderAndATimeoutStartsWhenItsTurnComes)
{
    // The first reversal comes before its turn and is lost, so the ten seconds after the switch
    // change use up none of the timeout.
    begin(step(0, "level:0", "switch-change train-reversed well-done timeout:5") + step(1, "was:0"));
    EXPECT_TRUE(GameHost::shows(u"First"));
    send(TutorialEvent::TrainReversed);
    send(TutorialEvent::SwitchChange);
    run(10s);
    EXPECT_TRUE(GameHost::shows(u"Click\r\nhere"));

    send(TutorialEvent::TrainReversed);
    // The reversal starts the five seconds, and send() has already run 0.1 of them: 4.9 are over
    // here and 5.2 after the next run.
    run(4.8s);
    EXPECT_TRUE(GameHost::shows(u"Well\r\ndone"));
    run(0.3s);
    EXPECT_EQ(states(), "dS");
    EXPECT_TRUE(GameHost::shows(u"Second"));
    EXPECT_EQ(topLevelElements().size(), 1u);
}

TEST_F(Lesson, ConditionsLookAtTheirArguments)
{
    begin(step(0, "level:0") + step(1, "level:1") + step(2, "wasnot:1") + step(3, "timeout:0 wasnot:0") +
          step(4, "was:99") + step(5, "train-present:0") + step(6, "train-present:1") +
          step(7, "new-train:12") + step(8, "game-mode:2") + step(9, ""));
    // Step 3 waits because step 0 has been shown, step 4 because no step 99 ever was, and step 9
    // because an empty list does not open a step.
    EXPECT_EQ(states(), "Swqwwqwwww");

    spawn("diesel", "railIn", "railOut");
    send(TutorialEvent::GameMode, 1);
    // Step 5 asked for no train and stays queued although one has come: a queued step does not go
    // back to waiting.
    EXPECT_EQ(states(), "Swqwwqqwww");
    send(TutorialEvent::NewTrain, kAnyTrain | kBiohazardTrain);
    send(TutorialEvent::GameMode, 2);
    EXPECT_EQ(states(), "Swqwwqqqqw");
}

TEST_F(Lesson, HoldsTrainsBackAndLetsThemIn)
{
    // These conditions act as their turn comes. Steps 1 to 3 hold back or release the trains while
    // step 0 still has the window. The second delay replaces the first, giving 30 and not 1030.
    begin(step(0, "delay-trains:1000 delay-trains:30") + step(1, "switch-change enable-trains:0") +
          step(2, "fast-spot enable-trains:2") + step(3, "train-reversed enable-trains:1"));
    EXPECT_EQ(rules.spawnOffset, 30);
    send(TutorialEvent::SwitchChange);
    send(TutorialEvent::FastSpot);
    EXPECT_EQ(rules.pauseBits, LevelRules::kTutorialPause);
    send(TutorialEvent::TrainReversed);
    EXPECT_EQ(rules.pauseBits, 0u);
}

TEST_F(Lesson, NewFreeRunIsDeafToEventsButStillPolls)
{
    // Step 0 needs an event and stays waiting; step 1 needs only a look at the level and is shown.
    rules.spawnMode = SpawnMode::NewFreeRun;
    begin(step(0, "switch-change") + step(1, "level:0"));
    send(TutorialEvent::SwitchChange);
    EXPECT_EQ(states(), "wS");
}

TEST_F(Lesson, EightStepsQueueAndTheNinthKeepsTrying)
{
    std::string script;
    for (int id = 0; id < 10; ++id)
        script += step(id, "level:0");
    begin(script);
    // Step 0 has the window, steps 1 to 8 fill the queue, and step 9 stays waiting.
    EXPECT_EQ(states(), "Sqqqqqqqqw");

    // It finds the window free before the queue moves up.
    play(kClickSkip);
    EXPECT_EQ(states(), "dqqqqqqqqS");
    // Now no waiting step is there to cut in, so the window goes to step 1 at the head of the
    // queue.
    play(kClickSkip + "wait 0.1");
    EXPECT_EQ(states(), "dSqqqqqqqd");
    EXPECT_TRUE(GameHost::shows(u"Second"));
    play(kClickSkip);
    EXPECT_EQ(states(), "ddSqqqqqqd");
}

TEST_F(Lesson, SkipAllTurnsItOffForGoodAndLetsTheTrainsIn)
{
    const std::string script = step(0, "enable-trains:0") + step(1, "was:0");
    begin(script);
    play(kTickSkipAll + kClickSkip + "wait 0.1");
    // Step 1 would open after step 0 if the tutorial were still on. The pause that step 0 set must
    // go too, or no train would ever come.
    EXPECT_EQ(states(), "dw");
    EXPECT_EQ(rules.pauseBits, 0u);
    EXPECT_TRUE(topLevelElements().empty());

    tutorial.shutdown();
    EXPECT_EQ(user.read("tutorial.save").front(), '0');
    // Step 0 would open at once in a fresh start; that it waits shows the saved 0 was read.
    begin(script);
    EXPECT_EQ(states(), "ww");
}

// The first step runs out while the player ticks "skip all": the tick holds in the next step's window, and
// so does a click that the change of step comes in the middle of.
TEST_F(Lesson, ATickInSkipAllOutlastsAChangeOfStep)
{
    const std::string script = step(0, "level:0", "timeout:1") + step(1, "was:0") + step(2, "was:1");
    const std::string pressSkipAll = "move 364 411\ndown mbtn_0\n";
    // The first case finishes the click before the step changes, the second releases the button
    // only afterwards.
    for (const auto& [beforeTheChange, afterIt] : {std::pair{pressSkipAll + "up mbtn_0\n", std::string()},
                                                   {pressSkipAll, std::string("up mbtn_0\n")}}) {
        begin(script);
        // With the 0.1 seconds of begin() this comes to 0.95, just short of the timeout of 1.
        play("wait 0.85\n" + beforeTheChange);
        ASSERT_EQ(states(), "Sww");
        ASSERT_TRUE(runUntil([&] { return states() == "dSw"; }, 1s));
        play(afterIt + kClickSkip + "wait 0.1");
        EXPECT_EQ(states(), "ddw") << "the whole tutorial is skipped";
        EXPECT_TRUE(topLevelElements().empty());
        tutorial.shutdown();
        // The file now says the tutorial is off, which would keep the second case from starting.
        std::filesystem::remove(user / "tutorial.save");
    }
}

TEST_F(Lesson, AClosedWindowsStepStartsOverAndComesBackWhereItWasLeft)
{
    begin(step(0, "switch-change", "fast-spot train-reversed"));
    send(TutorialEvent::SwitchChange);
    send(TutorialEvent::FastSpot);
    // Drags the window by 100, 50, which is why its corner is expected at 110, 198 below.
    play("move 200 170\ndown mbtn_0\nmove 300 220\nup mbtn_0");
    tutorial.closeWindow();
    EXPECT_TRUE(topLevelElements().empty());
    run(1s);
    EXPECT_EQ(states(), "w");

    send(TutorialEvent::SwitchChange);
    // This would close the step if the earlier fast-spot still counted; it has to be met again.
    send(TutorialEvent::TrainReversed);
    ASSERT_EQ(states(), "S");
    EXPECT_EQ(topLevelElements().at(0)->toLocalPosition({110, 198}), Vec2{});
}

TEST_F(Lesson, OnlyTheSignalInFrontOfTheRememberedTrainCounts)
{
    begin(step(0, "new-train:1", "semaphore-to-green"));
    spawn("diesel", "railIn", "railOut");
    run(0.1s);
    // The train is still on railIn, so sem1 is the signal in front of it and sem2 lies one track
    // further.
    clickSignal("sem2");
    clickSignal("sem2");
    run(0.1s);
    EXPECT_EQ(states(), "S");
    clickSignal("sem1");
    run(0.1s);
    EXPECT_EQ(states(), "d");
}

TEST_F(Lesson, TheSpotButtonFliesToTheRememberedTrainUntilThatHasLeft)
{
    begin(step(0, "new-train:1", "semaphore-to-green"));
    const Train& train = spawn("diesel", "railIn", "railOut");
    play("wait 0.1\n" + kClickSpot + "wait 3");
    // From up here it stops where it looks down at the train's head at 54 degrees.
    const Vec3 head = train.headPosition().xyz();
    // Looking down at 54 degrees is 36 from the vertical, whose tangent is 0.7265425: from 1000
    // above the head the camera stops about 727 short of it.
    EXPECT_NEAR(camera.pose().position.x, head.x - (camera.pose().position.y - head.y) * 0.7265425f, 200);

    network.findSemaphore("sem1")->setOpen(true);
    ASSERT_TRUE(runUntilEmpty());
    const Vec3 before = camera.pose().position;
    // With the train gone no signal is in front of it, so these clicks must not close the step.
    clickSignal("sem2");
    clickSignal("sem2");
    play(kClickSpot + "wait 3");
    EXPECT_EQ(camera.pose().position, before);
    EXPECT_EQ(states(), "S");
}

TEST_F(Lesson, ThreeStepsLastIntoOtherLevelsAndTheirProgressIsSaved)
{
    const std::string off(17, '-');
    const std::string script = step(16, "timeout:0") + step(17, "switch-change", "fast-spot") +
                               step(18, "train-reversed") + step(19, "train-reversed") +
                               step(20, "timeout:0");
    // Only the leading 1 has a lasting effect: step 18 was saved as shown and waits again, and the
    // lines with an unknown state, an id outside the script or no state are passed over.
    user.write("tutorial.save", "1\n\n18 2\n19 77\n21 3\n-1 3\n17\n");
    begin(script, "level002.pkg");
    // Outside the training package steps 17 to 19 stay on. Steps 16 and 20 are off, though their
    // timeout of 0 would open them at once.
    EXPECT_EQ(states(), off + "www-");
    for (const auto event :
         {TutorialEvent::SwitchChange, TutorialEvent::FastSpot, TutorialEvent::TrainReversed})
        send(event);
    EXPECT_EQ(states(), off + "dSq-");

    // What was shown or queued when its level ended gets another chance.
    enter("level003.pkg");
    EXPECT_TRUE(topLevelElements().empty());
    send(TutorialEvent::TrainReversed);
    EXPECT_EQ(states(), off + "dSq-");

    tutorial.shutdown();
    // A shown or queued step is saved as 0, waiting, while done is kept as 3.
    const std::vector<std::string_view> expected{"16 -1", "17 3", "18 0", "19 0", "20 -1"};
    const std::string saved = user.read("tutorial.save");
    const auto lines = splitTokens("\r\n", saved);
    // One line for the on/off switch and one for each of the 21 steps, so index 17 holds step 16.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(std::vector(lines.begin() + 17, lines.end()), expected);

    begin(script, "level002.pkg");
    EXPECT_EQ(states(), off + "dww-");
    enter("training.pkg");
    // Entering the training package starts all afresh: even step 17, which was done, waits again.
    EXPECT_EQ(states().substr(16), "Swwwq");
}

} // namespace
} // namespace ferrovane::test
