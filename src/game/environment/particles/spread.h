#pragma once

#include "base/colour.h"
#include "base/random.h"

namespace ferrovane {

/// A quantity that is drawn anew for each particle: mean, give or take the variation.
struct Spread {
    float mean = 0;
    float variation = 0;

    float draw() const { return random15::between(mean - variation, mean + variation); }

    friend constexpr bool operator==(const Spread&, const Spread&) = default;
};

/// An opaque colour whose channels run from 0 to 1.
struct ColourSpread {
    Spread red{1, 0};
    Spread green{1, 0};
    Spread blue{1, 0};
    /// Adds one offset to all three channels, so that a grey stays grey. The offset lies between the
    /// variations of red and green.
    bool isLocked = false;

    Colour32 draw() const
    {
        if (isLocked) {
            const float offset = random15::between(red.variation, green.variation);
            return Colour32::fromFloats(red.mean + offset, green.mean + offset, blue.mean + offset, 1);
        }
        const Vec3 channels{red.draw(), green.draw(), blue.draw()};
        return Colour32::fromFloats(channels.x, channels.y, channels.z, 1);
    }

    friend constexpr bool operator==(const ColourSpread&, const ColourSpread&) = default;
};

/// A number from a file, or the fallback for a NaN and for one so large that sums would overflow with it.
inline float usableOr(float value, float fallback)
{
    constexpr float kLargest = 1e9f;
    return std::abs(value) <= kLargest ? value : fallback;
}

} // namespace ferrovane
