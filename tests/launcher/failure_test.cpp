/*
 * Runs the built launcher as a process of its own on a bare game and judges it by exit status, log
 * and the files it leaves. Two tests spoil the start and expect the last log line to name the
 * reason; the third ends a loaded game with a signal and expects status 0 and a saved scores file.
 */
#include "game/core/scores_file.h"
#include "support/game_host.h"
#include "support/program.h"

#include <gmock/gmock.h>

namespace ferrovane::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

struct Launcher : testing::Test {
    Launcher() { writeBareGame(host.data, {"training"}); }

    static void expectFailure(const Outcome& outcome, int status, const std::string& reason)
    {
        EXPECT_EQ(outcome.status, status) << outcome.log;
        EXPECT_THAT(outcome.lastLine(), AllOf(StartsWith("ferrovane: "), HasSubstr(reason)));
    }

    Outcome run(std::string_view script, const std::vector<std::string>& options = {})
    {
        return runHeadless(host.data.path(), host.user, script, options);
    }

    TestHost host;
};

TEST_F(Launcher, SaysWhatKeepsItFromStarting)
{
    expectFailure(runHeadless(host.data / "elsewhere", host.user, "wait 1"), 1, "no data root at");
    expectFailure(run("wait 1", {"--fast"}), 2, "--fast");

    const TempFolder alone;
    // Only the launcher is copied, without its library, so this start has to fail on loading it.
    std::filesystem::copy(buildFolder() / "ferrovane", alone.path());
    expectFailure(runProgram({alone / "ferrovane", "--headless", "--data", host.data.path(), "--user-dir",
                              host.user.path()}),
                  1, "libferrovane_game.so");
    // None of the failed starts may have written into the player's folder.
    EXPECT_TRUE(std::filesystem::is_empty(host.user.path()));
}

TEST_F(Launcher, EndsOnATruncatedPackageAndNamesIt)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host.data.path())) {
        if (entry.path().filename() == "intro.pkg")
            std::filesystem::resize_file(entry.path(), entry.file_size() / 2);
    }
    expectFailure(run("wait 3"), 1, "intro.pkg");
}

TEST_F(Launcher, SavesThePlayersFilesWhenItIsTerminated)
{
    const TempFolder folder;
    folder.write("script", "wait 1000000");
    // The arguments after the script become $0 to $3. The loop ends when the log says loaded or
    // the game is gone, so a failed start cannot hang it. The last wait passes on the game's own
    // status, where death by the signal would show as 143.
    const char* terminateOnceLoaded = R"(
        "$0" --headless --data "$1" --user-dir "$2" --script "$3/script" 2>"$3/log" &
        until grep -qs loaded "$3/log" || ! kill -0 $!; do sleep 0.02; done
        kill -TERM $!
        wait $!)";
    const Outcome outcome = runProgram({"sh", "-c", terminateOnceLoaded, buildFolder() / "ferrovane",
                                        host.data.path(), host.user.path(), folder.path()});
    EXPECT_EQ(outcome.status, 0) << folder.read("log");
    EXPECT_EQ(host.user.read(ScoresFile().name()).size(), 65540u);
}

} // namespace
} // namespace ferrovane::test
