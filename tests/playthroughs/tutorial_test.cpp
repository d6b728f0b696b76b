#include "playthroughs/observations.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using namespace script;

struct Lesson {
    std::string headline;
    /// What it asks of the player, and the time until the next lesson.
    std::string task;
};

const Lesson kLessons[] = {
    {"Look around", "wait 24\n"},
    {"Signals", "aim ms:click_east_approach\nkey mbtn_0\nwait 20\n"},
    {"Reversing", "aim train\nkey mbtn_0\nwait 16\n"},
    {"Points", "aim ms:vyhfork_\nkey mbtn_0\nwait 4\n"},
    {"Stations", "aim ms:click_halt_exits\nkey mbtn_0\naim train\nkey mbtn_0\nwait 32\n"},
    {"Exits", "aim ms:click_halt_exits\nkey mbtn_0\nwait 17\n"},
    {"On your own", "wait 26\n"},
};

/// Plays every lesson in that way, and expects the window to be gone after the last.
void takeLessons(const std::function<std::string(const Lesson&)>& play)
{
    std::string lines = toTraining();
    for (const Lesson& lesson : kLessons)
        lines += "point " + lesson.headline + '\n' + play(lesson);
    const TempFolder player;
    const Outcome outcome = playThrough(player, lines + "expect 00:0\nlabels\n");
    EXPECT_THAT(printed(outcome, "label"), testing::Not(testing::Contains("Skip")));
}

TEST(Tutorial, LeadsAPlayerWhoDoesAsItSaysThroughEveryLesson)
{
    takeLessons([](const Lesson& lesson) { return lesson.task; });
}

TEST(Tutorial, BringsEachLessonBackAfterThePauseMenu)
{
    takeLessons([](const Lesson& lesson) {
        // The signal's lesson cannot find its train again, so the next one stands in for it.
        const std::string shown = lesson.headline == "Signals" ? "clicked its signal green" : lesson.headline;
        return script::pause() + escape() + "expect " + shown + '\n' + lesson.task;
    });
}

TEST(Tutorial, CanBeSkippedLessonByLesson)
{
    takeLessons([](const Lesson&) { return choose("Skip") + "wait 3\n"; });
}

TEST(Tutorial, SkippedAsAWholeLetsTheTrainsInAndStaysAwayAfterARestart)
{
    const TempFolder player;
    for (const std::string& start : {toTraining() + skipTutorial(), toTraining()}) {
        // A train that enters costs a point.
        const Outcome outcome = playThrough(player, start + "labels\nwait 8\npoint -1\nlabels\n");
        EXPECT_THAT(printed(outcome, "label"), testing::Not(testing::Contains("Skip")));
    }
}

} // namespace
} // namespace ferrovane::test
