/*
 * Produces two independent streams of pseudo-random numbers, each wholly fixed by its seed. The
 * class keeps its own block of words, renews it when all are used and scrambles each word as it
 * hands it out; the small generator keeps one state for all its callers.
 */
#include "base/random.h"

namespace ferrovane {

void RandomGenerator::mtSeed(std::uint32_t seed)
{
    words_[0] = seed;
    for (std::uint32_t i = 1; i < kWords; ++i)
        words_[i] = 1812433253u * (words_[i - 1] ^ (words_[i - 1] >> 30)) + i;
    // Marks the block as used up, so that the first draw twists the seeded words before it reads
    // any.
    index_ = kWords;
}

void RandomGenerator::mtTwist()
{
    constexpr std::size_t kMiddleWord = 397;
    constexpr std::uint32_t kUpperBit = 0x80000000;
    constexpr std::uint32_t kTwist = 0x9908B0DF;

    for (std::size_t i = 0; i < kWords; ++i) {
        const std::uint32_t joined = (words_[i] & kUpperBit) | (words_[(i + 1) % kWords] & ~kUpperBit);
        // The renewal works in place: from i = 227 on, the middle word is one that this pass has
        // already renewed. Filling a separate array from the old words would change the sequence.
        words_[i] = words_[(i + kMiddleWord) % kWords] ^ (joined >> 1) ^ (joined & 1 ? kTwist : 0);
    }
}

std::uint32_t RandomGenerator::mtNext()
{
    if (index_ == kWords) {
        index_ = 0;
        mtTwist();
    }
    std::uint32_t word = words_[index_++];
    word ^= word >> 11;
    word ^= (word << 7) & 0x9D2C5680;
    word ^= (word << 15) & 0xEFC60000;
    return word ^ (word >> 18);
}

namespace random15 {
namespace {

std::uint32_t state = 1;

} // namespace

void srand(std::uint32_t seed)
{
    state = seed;
}

// The linear congruential generator that the C standard gives as its example.
int rand()
{
    state = state * 1103515245u + 12345u;
    // The low 16 bits are dropped and the next 15 kept: from the state 1, the first answer is
    // 16838.
    return static_cast<int>(state >> 16) & kMax;
}

} // namespace random15

} // namespace ferrovane
