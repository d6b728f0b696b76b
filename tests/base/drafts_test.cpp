#include "base/player_files.h"
#include "base/process.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace ferrovane {
namespace {

TEST(Drafts, AreToldFromOtherNamesBesideTheirFile)
{
    const std::string mine = draftName("a/ann_scores.dat");
    EXPECT_EQ(mine, "a/ann_scores.dat." + std::to_string(getpid()) + ".new");
    EXPECT_EQ(draftOwner(mine.substr(2), "ann_scores.dat"), getpid());

    const struct {
        const char* entry;
        std::optional<pid_t> owner;
    } cases[] = {
        {"ann_scores.dat.new", 0}, // an older game's
        {"ann_scores.dat.17.new", 17},
        {"ann_scores.dat", std::nullopt},
        {"ann_scores.dat..new", std::nullopt},
        {"ann_scores.dat.-17.new", std::nullopt},
        {"ann_scores.dat.0.new", std::nullopt},
        {"ann_scores.dat.17x.new", std::nullopt},
        {"ann_scores.dat.99999999999999999999.new", std::nullopt},
        {"ann_scores.dat.17.new.bad", std::nullopt},
        {"ann_scores.datx.new", std::nullopt},
        {"bob_scores.dat.17.new", std::nullopt},
        {".new", std::nullopt},
    };
    for (const auto& [entry, owner] : cases)
        EXPECT_EQ(draftOwner(entry, "ann_scores.dat"), owner) << entry;
}

TEST(Drafts, OfAProcessThatEndedOrStartedAfterTheLastChangeAreNoOnesWork)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    timespec longAgo = now;
    longAgo.tv_sec -= 24 * 60 * 60;
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);

    EXPECT_TRUE(mayStillRun(getpid(), now));
    EXPECT_FALSE(mayStillRun(getpid(), longAgo)); // this number's earlier process, a day ago
    EXPECT_FALSE(mayStillRun(ended, now));
}

} // namespace
} // namespace ferrovane
