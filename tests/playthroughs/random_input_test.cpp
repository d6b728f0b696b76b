#include "base/text.h"
#include "playthroughs/monkey.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>

namespace ferrovane::test {
namespace {

int numberFromEnvironment(const char* name, int usual)
{
    const char* value = std::getenv(name);
    return value ? parseLeadingInt(value) : usual;
}

/// FERROVANE_MONKEY_MINUTES asks for that much game time, and FERROVANE_MONKEY_SEED for other input. The game
/// seeds its own chances from the clock, so the monkey plays on until it has been everywhere.
void letLoose(unsigned seed, bool photographs)
{
    constexpr double kHopelessSeconds = 10 * 3600;
    const double seconds = 60.0 * numberFromEnvironment("FERROVANE_MONKEY_MINUTES", 10);
    Monkey monkey(numberFromEnvironment("FERROVANE_MONKEY_SEED", seed), photographs);

    while (monkey.secondsPlayed() < seconds ||
           (!monkey.unvisited().empty() && monkey.secondsPlayed() < kHopelessSeconds))
        if (const auto fault = monkey.playSession())
            FAIL() << "after " << monkey.secondsPlayed() << " s: " << *fault;

    EXPECT_THAT(monkey.unvisited(), testing::IsEmpty());
    std::cout << monkey.secondsPlayed() / 60 << " minutes: " << testing::PrintToString(monkey.visits())
              << '\n';
}

TEST(RandomInput, NeitherBreaksNorTrapsTheGame)
{
    letLoose(1, true);
}

} // namespace
} // namespace ferrovane::test
