#include "base/player_files.h"
#include "playthroughs/live_game.h"
#include "playthroughs/playthrough.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>
#include <map>

namespace ferrovane::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr std::string_view kInUse = "another game is using this user folder";

/// Every file of the folder, by name, with its bytes.
std::map<std::string, std::string> contents(const TempFolder& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename();
        files[name] = folder.read(name);
    }
    return files;
}

void expectOnlyPlayersFiles(const TempFolder& user)
{
    for (const auto& [name, bytes] : contents(user))
        EXPECT_TRUE(isPlayersFile(name)) << name;
}

/// The settings as plain text: the file is in UTF-16, and its keys are in ASCII.
std::string settingsText(const TempFolder& user)
{
    std::string bytes = user.read(userFileName(kSettingsSuffix, lookUpAccount().name));
    std::erase(bytes, '\0');
    return bytes;
}

/// The packer, opening every level of the starter data for that user folder. The font and picture libraries
/// keep their caches to the end, which the sanitizer would take for leaks.
Outcome packOpeningLevels(const TempFolder& user, const TempFolder& output)
{
    return runProgram({"env", "ASAN_OPTIONS=detect_leaks=0", buildFolder() / "ferrovane-pack",
                       FERROVANE_DATA_SOURCES, output / "root", "--open-levels", user.path()});
}

/// A player who starts the game again while the first one waits behind its window: the first one's saves at
/// its end would undo whatever the second one saved, records included.
TEST(OneGameToAUserFolder, ASecondGameSaysSoAndSavesNothing)
{
    const TempFolder user;
    unlockEveryLevel(user);
    LiveGame first(user);
    ASSERT_TRUE(first.play(script::toMainMenu()));
    const auto before = contents(user);

    const Outcome second = runHeadless(buildFolder() / "data", user, script::toMainMenu());
    EXPECT_EQ(second.status, 1) << second.log;
    EXPECT_THAT(second.lastLine(), HasSubstr(kInUse));
    EXPECT_THAT(second.lastLine(), HasSubstr(user.path().string()));
    EXPECT_EQ(contents(user), before);

    const Outcome firstEnd = first.finish();
    EXPECT_EQ(firstEnd.status, 0) << firstEnd.log;
    EXPECT_THAT(settingsText(user), HasSubstr("RES_W"));
    // Once the first game is over, the folder is free for the next.
    playThrough(user, script::toMainMenu());
}

TEST(OneGameToAUserFolder, TwoMoreGamesAndThePackerAreRefusedWhileOneHoldsIt)
{
    const TempFolder user;
    LiveGame first(user);
    ASSERT_TRUE(first.play(script::toMainMenu()));
    const auto before = contents(user);

    // Two that start together.
    const TempFolder streams;
    streams.write("script", script::toMainMenu());
    const int output = open((streams / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::vector<std::string> words = headlessCommand(buildFolder() / "data", user, streams / "script");
    const pid_t second = startProgram(words, STDIN_FILENO, output, streams / "second.log");
    const pid_t third = startProgram(words, STDIN_FILENO, output, streams / "third.log");
    close(output);
    EXPECT_EQ(awaitProgram(second), 1);
    EXPECT_EQ(awaitProgram(third), 1);
    EXPECT_THAT(streams.read("second.log"), HasSubstr(kInUse));
    EXPECT_THAT(streams.read("third.log"), HasSubstr(kInUse));

    const TempFolder packed;
    const Outcome refused = packOpeningLevels(user, packed);
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.lastLine(), HasSubstr(kInUse));
    EXPECT_FALSE(packed.has("root")) << "the data root was packed all the same";
    EXPECT_EQ(contents(user), before);

    EXPECT_EQ(first.finish().status, 0);
    const Outcome opened = packOpeningLevels(user, packed);
    EXPECT_EQ(opened.status, 0) << opened.log;
    EXPECT_THAT(settingsText(user), HasSubstr("UNLOCKED MAP"));
}

TEST(OneGameToAUserFolder, AKilledGameLeavesNothingThatHoldsIt)
{
    const TempFolder user;
    LiveGame first(user);
    ASSERT_TRUE(first.play(script::toMainMenu()));
    first.signal(SIGKILL);
    EXPECT_EQ(first.awaitEnd().status, 128 + SIGKILL);
    expectOnlyPlayersFiles(user);

    playThrough(user, script::toMainMenu());
    expectOnlyPlayersFiles(user);
}

} // namespace
} // namespace ferrovane::test
