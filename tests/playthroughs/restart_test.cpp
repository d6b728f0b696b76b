#include "playthroughs/live_game.h"
#include "playthroughs/playthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace ferrovane::test {
namespace {

constexpr int kRounds = 50;
/// For what is loaded or grown once and for all, whenever chance first asks for it. The level takes 4 MB.
constexpr std::size_t kHeapSlack = 100'000;

std::size_t peak(std::span<const Reply> rounds, std::size_t Reply::*measure)
{
    return std::ranges::max(rounds, {}, measure).*measure;
}

/// Each round on the largest level is left with a train in play and selected; `wayRound` leads from the pause
/// menu to the next.
void expectNothingPilesUp(const std::string& wayRound)
{
    const TempFolder user;
    unlockEveryLevel(user);
    LiveGame game(user);
    game.play(script::toMainMenu() + script::toLevelSelect(GameMode::FreeRun) + script::selectNextLevel() +
              script::selectNextLevel() + "expect Frostholm Cross\n" + script::startLevel());

    const std::string play = "wait 2.5\nmove 460 1100\nkey mbtn_1\nkey mbtn_2\nkey m\n";
    std::vector<Reply> rounds;
    while (rounds.size() < kRounds) {
        const std::optional<Reply> reply = game.play(play + script::pause() + wayRound + "expect 00:00:01");
        ASSERT_TRUE(reply) << game.finish().lastLine();
        rounds.push_back(*reply);
    }
    const Outcome outcome = game.finish();
    EXPECT_EQ(outcome.status, 0) << outcome.log;

    // It snows in most rounds but not in all, so it is the peaks that compare.
    const auto early = std::span(rounds).first(kRounds / 2);
    const auto late = std::span(rounds).last(kRounds / 2);
    EXPECT_EQ(peak(late, &Reply::objects), peak(early, &Reply::objects));
    EXPECT_LE(peak(late, &Reply::heapBytes), peak(early, &Reply::heapBytes) + kHeapSlack);
    EXPECT_GT(peak(early, &Reply::heapBytes), kHeapSlack) << "the heap is not being measured";
}

TEST(FiftyRounds, ByRestartLeaveNothingBehind)
{
    expectNothingPilesUp(script::clickMenu(68) + "wait 2\n");
}

TEST(FiftyRounds, ByWayOfTheMenuLeaveNothingBehind)
{
    expectNothingPilesUp(script::clickMenu(118) + "wait 3\n" + script::startLevel());
}

} // namespace
} // namespace ferrovane::test
