/*
 * Turns what a run printed back into typed values, and builds the longer pieces of script. The
 * readers of cameras, places and pointers take their lines from printed(), so one printed line
 * gives one element, in the order of printing, and a test can compare two looks by index. The
 * script functions only join text: nothing runs until a test passes the result on, and a piece
 * works only from the screen where the one before it ends.
 */
#include "playthroughs/observations.h"

#include "base/format.h"
#include "base/text.h"

#include <sstream>

namespace ferrovane::test {

std::vector<std::string> printed(const Outcome& outcome, std::string_view name)
{
    // The colon and space are part of the match, so asking for `window` does not also take a line
    // that starts with `windows: `.
    const std::string prefix = std::string(name) + ": ";
    std::vector<std::string> values;
    for (const std::string_view line : splitTokens("\n", outcome.output))
        if (line.starts_with(prefix))
            values.emplace_back(line.substr(prefix.size()));
    return values;
}

std::vector<Sight> printedSights(const Outcome& outcome)
{
    std::vector<Sight> sights;
    for (const std::string& value : printed(outcome, "camera")) {
        auto& [from, ahead] = sights.emplace_back();
        std::istringstream(value) >> from.x >> from.y >> from.z >> ahead.x >> ahead.y >> ahead.z;
    }
    return sights;
}

std::vector<Places> printedPlaces(const Outcome& outcome, std::string_view what)
{
    std::vector<Places> looks;
    for (const std::string& value : printed(outcome, what)) {
        Places& places = looks.emplace_back();
        for (const std::string_view entry : splitTokens(";", value)) {
            Vec2 point;
            // An entry that does not begin with two numbers still takes its place in the list, so
            // in `120 80;-;40 60` the third node stays at index 2.
            if (std::istringstream(std::string(entry)) >> point.x >> point.y)
                places.emplace_back(point);
            else
                places.emplace_back();
        }
    }
    return looks;
}

std::vector<Vec2> printedPointers(const Outcome& outcome)
{
    std::vector<Vec2> points;
    for (const std::string& value : printed(outcome, "pointer")) {
        Vec2& point = points.emplace_back();
        std::istringstream(value) >> point.x >> point.y;
    }
    return points;
}

namespace script {

std::string clickOn(std::string_view caption)
{
    return "point " + std::string(caption) + "\nkey mbtn_0\n";
}

std::string choose(std::string_view caption)
{
    return clickOn(caption) + "wait 1.5\n";
}

std::string escape()
{
    return "key escape\nwait 2\n";
}

std::string hold(std::string_view key, double seconds)
{
    // The %s below needs a terminated string, which a string_view does not promise.
    const std::string name(key);
    return formatString("down %s\nwait %g\nup %s\n", name.c_str(), seconds, name.c_str());
}

std::string toTraining()
{
    return toMainMenu() + toLevelSelect(GameMode::TimeAttack) + startLevel();
}

std::string skipTutorial()
{
    // Two quick clicks would also be a double click on the scenery behind the window.
    return choose("Skip the whole tutorial") + choose("Skip");
}

std::string toLevel(int steps)
{
    if (steps == 0)
        return toTraining() + skipTutorial();
    std::string lines = toMainMenu() + toLevelSelect(GameMode::FreeRun);
    for (int i = 0; i < steps; ++i)
        lines += selectNextLevel();
    return lines + startLevel();
}

} // namespace script

} // namespace ferrovane::test
