#pragma once

#include "base/vector.h"

#include <cstdint>

namespace ferrovane {

/// Four bytes in the order red, green, blue, alpha: as a word, 0xAABBGGRR.
struct Colour32 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    static constexpr Colour32 fromWord(std::uint32_t word)
    {
        return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    }

    constexpr std::uint32_t word() const
    {
        return red | green << 8 | blue << 16 | std::uint32_t{alpha} << 24;
    }

    /// Each of 0..1 becomes the nearest of 0..255; values outside are clamped.
    static Colour32 fromFloats(float r, float g, float b, float a)
    {
        return {nearestByte(r * 255), nearestByte(g * 255), nearestByte(b * 255), nearestByte(a * 255)};
    }

    void setAlphaFromFloat(float a) { alpha = nearestByte(a * 255); }

    /// All four bytes times the factor, 255 at most.
    [[nodiscard]] Colour32 scale(float factor) const
    {
        return {nearestByte(red * factor), nearestByte(green * factor), nearestByte(blue * factor),
                nearestByte(alpha * factor)};
    }

    /// Mind the order: share 0 gives `start`, 1 gives `target`.
    static Colour32 lerp(Colour32 target, Colour32 start, float share)
    {
        const auto mix = [share](float to, float from) { return (from + (to - from) * share) / 255; };
        return fromFloats(mix(target.red, start.red), mix(target.green, start.green),
                          mix(target.blue, start.blue), mix(target.alpha, start.alpha));
    }

    friend constexpr bool operator==(const Colour32&, const Colour32&) = default;

private:
    // Ties go to the even byte.
    static std::uint8_t nearestByte(float x)
    {
        return static_cast<std::uint8_t>(std::lrint(clampFloat(x, 0, 255)));
    }
};

inline constexpr Colour32 kWhite{255, 255, 255, 255};

} // namespace ferrovane
