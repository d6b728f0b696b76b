#include "playthroughs/playthrough.h"
#include "support/program.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

namespace fs = std::filesystem;

TEST(Author, PlaysANewLevelAtOnceWithTheUserFolderThatThePackerOpens)
{
    // A fifth level, as an author who has only the game and its sources would add it.
    const TempFolder sources;
    fs::copy(FERROVANE_DATA_SOURCES, sources.path(), fs::copy_options::recursive);
    std::string layout = sources.read("levels/level003.toml");
    layout.replace(layout.find("Frostholm Cross"), 15, "Heather Halt");
    sources.write("levels/level004.toml", layout);
    for (const char* extension : {".dat", ".sc"})
        fs::copy_file(sources / ("levels/level003" + std::string(extension)),
                      sources / ("levels/level004" + std::string(extension)));

    const TempFolder game;
    const TempFolder player;
    // As the build runs it: the font and SVG libraries keep their caches until the process ends.
    const Outcome pack = runProgram({"env", "ASAN_OPTIONS=detect_leaks=0", buildFolder() / "ferrovane-pack",
                                     sources.path(), game / "data", "--open-levels", player.path()});
    ASSERT_EQ(pack.status, 0) << pack.log;

    std::string script = script::toMainMenu() + script::toLevelSelect(GameMode::TimeAttack);
    for (int level = 1; level <= 4; ++level)
        script += script::selectNextLevel();
    // A level that is locked does not start, and Escape then leads back to the menu.
    script += "expect Heather Halt\n" + script::startLevel() + script::pause();
    const Outcome outcome = runHeadless(game / "data", player, script);
    EXPECT_EQ(outcome.status, 0) << outcome.lastLine();
}

} // namespace
} // namespace ferrovane::test
