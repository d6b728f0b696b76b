/*
 * Runs a script against the headless game, checks that the run was clean, and supplies the basic
 * script pieces that lead from one screen to the next. The pieces click at fixed places in UI
 * units, so they depend on the layout of the menus, and several end with an `expect` that stops a
 * script from going on in the wrong screen.
 */
#include "playthroughs/playthrough.h"

#include "base/format.h"
#include "base/text.h"
#include "game/core/level_catalog.h"
#include "game/core/user_files.h"

#include <gmock/gmock.h>

namespace ferrovane::test {

void expectCleanRun(const Outcome& outcome)
{
    // The integrity scan lists the files that it reads, and a station says whether it announces a train.
    constexpr const char* kInformation = "init|deinit|I/TKV .*|/.*| (no )?sound .*";
    EXPECT_EQ(outcome.status, 0) << outcome.lastLine();
    // The pattern must match a whole line, so an information line with anything unexpected after
    // it fails too.
    for (const std::string_view line : splitTokens("\n", outcome.log))
        EXPECT_THAT(std::string(line), testing::MatchesRegex(kInformation));
    EXPECT_THAT(outcome.output, testing::Not(testing::HasSubstr("not found!")));
}

Outcome playThrough(const TempFolder& user, std::string_view script,
                    const std::vector<std::string>& moreOptions)
{
    const Outcome outcome = runHeadless(buildFolder() / "data", user, script, moreOptions);
    expectCleanRun(outcome);
    return outcome;
}

void unlockEveryLevel(const TempFolder& user)
{
    user.writeWide(userFileName("_settings.dat", lookUpAccount().name),
                   formatString("UNLOCKED MAP=%d\n", static_cast<int>(levelNameHash("level003.pkg"))));
}

namespace script {

std::string click(Vec2 point)
{
    return formatString("move %g %g\nkey mbtn_0\n", point.x, point.y);
}

std::string clickMenu(float y)
{
    return click({800, y + 22}) + "wait 1.5\n";
}

std::string toMainMenu()
{
    return "wait 3\nexpect Main menu\n";
}

std::string toLevelSelect(GameMode mode)
{
    // The first click is on Play, the second on the mode. Lines are 50 apart, so a mode with the
    // value 2 is clicked on the line at 118; the order of GameMode has to follow the menu's.
    return clickMenu(18) + clickMenu(18 + 50 * static_cast<float>(mode)) + "expect Start\n";
}

std::string selectNextLevel()
{
    return click({846, 312}) + "wait 1\n";
}

std::string startLevel()
{
    return clickMenu(355) + "wait 2\n";
}

std::string pause()
{
    return "key escape\nwait 2\nexpect Paused\n";
}

} // namespace script

} // namespace ferrovane::test
