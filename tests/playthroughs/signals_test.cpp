#include "playthroughs/live_game.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace ferrovane::test {
namespace {

/// Far beyond the time that a signal takes to reach a waiting process.
constexpr int kPatienceMs = 30'000;

/// Starts the programs of the test ignoring a signal, as nohup ignores a closed terminal's and a shell its
/// interrupts for a job in the background.
class IgnoredSignal {
public:
    explicit IgnoredSignal(int number) : number_(number)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(number_, &ignore, &before_);
    }
    ~IgnoredSignal() { sigaction(number_, &before_, nullptr); }

private:
    int number_;
    struct sigaction before_ = {};
};

void awaitTaken(const LiveGame& game, int number)
{
    for (int waited = 0; waited < kPatienceMs && !game.hasTaken(number); waited += 10)
        usleep(10'000);
    ASSERT_TRUE(game.hasTaken(number));
}

/// A game whose script waits for a line that never comes is stuck in its frame, as a game is that deadlocks
/// there: the first signal asks it to end, which it never gets to.
TEST(Signals, ASecondOneEndsAStuckGameAtOnce)
{
    struct Pair {
        int first;
        int second;
    };
    for (const auto [first, second] :
         {Pair{SIGTERM, SIGTERM}, Pair{SIGINT, SIGINT}, Pair{SIGHUP, SIGTERM}, Pair{SIGTERM, SIGINT}}) {
        SCOPED_TRACE(std::string(strsignal(first)) + ", then " + strsignal(second));
        const TempFolder user;
        LiveGame game(user);
        ASSERT_TRUE(game.play("wait 0.5"));
        game.signal(first);
        awaitTaken(game, first);
        game.signal(second);
        const Outcome outcome = game.awaitEnd();
        EXPECT_EQ(outcome.status, 128 + second) << outcome.log;
        EXPECT_THAT(outcome.lastLine(), testing::HasSubstr("a second signal ends the game at once"));
    }
}

TEST(Signals, ThatWereIgnoredAtTheStartStayIgnored)
{
    for (const int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(ignored));
        const TempFolder user;
        std::optional<LiveGame> game;
        {
            const IgnoredSignal started(ignored);
            game.emplace(user);
        }
        ASSERT_TRUE(game->play("wait 0.5"));
        // Twice, so that a second one may not end it either.
        for (int time = 0; time < 2; ++time) {
            game->signal(ignored);
            awaitTaken(*game, ignored);
            EXPECT_TRUE(game->play("wait 0.1")) << "the game has ended";
        }
        const Outcome outcome = game->finish();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, testing::HasSubstr("\ndeinit\n"));
    }
}

} // namespace
} // namespace ferrovane::test
