#pragma once

#include "base/vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ferrovane::engine {

/// A line through points, addressed by the distance along it. A look-up takes constant time, as long as
/// the points are spaced about evenly.
class Curve {
public:
    /// Without two distinct points the curve has no length.
    explicit Curve(std::span<const Vec3> points);

    float length() const { return length_; }
    /// The distance is clamped to the curve.
    Vec3 pointAt(float distance) const;
    Vec3 directionAt(float distance) const;

private:
    struct Leg {
        Vec3 start;
        float startsAt = 0;
        Vec3 direction;
        float endsAt = 0;
    };

    const Leg& legAt(float distance) const;

    std::vector<Leg> legs_;
    /// The curve cut into equal steps: the leg on which each begins.
    std::vector<std::uint32_t> legOfStep_;
    float stepsPerUnit_ = 0;
    float length_ = 0;
    Vec3 end_;
};

} // namespace ferrovane::engine
