#include "base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace ferrovane {
namespace {

TEST(RandomGenerator, AgreesWithTheStandardLibraryAlsoAfterReseeding)
{
    RandomGenerator ours(7);
    for (const std::uint32_t seed : {5489u, 0u, 999u, 0xFFFFFFFFu}) {
        ours.mtSeed(seed);
        std::mt19937 reference(seed);
        for (int draw = 0; draw < 2000; ++draw)
            ASSERT_EQ(ours.mtNext(), reference()) << "seed " << seed << ", draw " << draw;
    }
}

TEST(Random15, RepeatsFromASeedAndFillsExactlyFifteenBits)
{
    random15::srand(1);
    for (const int published : {16838, 5758, 10113})
        EXPECT_EQ(random15::rand(), published);

    std::vector<int> draws(500'000);
    std::ranges::generate(draws, random15::rand);
    EXPECT_EQ(std::ranges::min(draws), 0);
    EXPECT_EQ(std::ranges::max(draws), 32767);
}

} // namespace
} // namespace ferrovane
