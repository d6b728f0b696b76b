#pragma once

#include "base/random.h"

namespace ferrovane::packer {

/// The small irregularities of scenery: the same at every packing.
class Dice {
public:
    float between(float lowest, float highest)
    {
        constexpr std::uint32_t kSteps = 1 << 16;
        return lowest + (highest - lowest) * static_cast<float>(generator_.mtNext() % kSteps) / kSteps;
    }

private:
    RandomGenerator generator_{1};
};

} // namespace ferrovane::packer
