#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ferrovane {

/// The Mersenne Twister MT19937.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed) { mtSeed(seed); }

    void mtSeed(std::uint32_t seed);
    std::uint32_t mtNext();

private:
    static constexpr std::size_t kWords = 624;

    void mtTwist();

    std::array<std::uint32_t, kWords> words_{};
    std::size_t index_ = kWords;
};

/// The quick generator behind particles and other small choices. Its users' formulas rely on its range
/// of 15 bits, which the C library's does not have.
namespace random15 {

inline constexpr int kMax = 32767;

void srand(std::uint32_t seed);
int rand();

/// Uniform between lo and hi, both included.
inline float between(float lo, float hi)
{
    return lo + static_cast<float>(rand()) * (1.0f / kMax) * (hi - lo);
}

} // namespace random15

} // namespace ferrovane
