/*
 * Turns points into straight legs and finds the position or direction at a distance along them.
 * The constructor also builds a table of equal steps, two for each leg. legAt jumps to a leg
 * through that table and walks forward from there.
 */
#include "engine/scene/curve.h"

#include <algorithm>

namespace ferrovane::engine {

Curve::Curve(std::span<const Vec3> points)
{
    constexpr float kShortestLeg = 1e-3f;

    // Summed in double, so that rounding does not pile up over many short legs.
    double travelled = 0;
    end_ = points.empty() ? Vec3{} : points.front();
    for (const Vec3 point : points) {
        const float size = ferrovane::length(point - end_);
        // A skipped point leaves end_ alone, so the next leg starts from the last point kept.
        if (size < kShortestLeg || !std::isfinite(size))
            continue;
        legs_.push_back({end_, static_cast<float>(travelled), (point - end_) / size,
                         static_cast<float>(travelled + size)});
        travelled += size;
        end_ = point;
    }
    if (legs_.empty())
        return;

    length_ = legs_.back().endsAt;
    legOfStep_.resize(legs_.size() * 2);
    // Legs of lengths 1 and 3 give 4 steps of length 1, which begin on legs 0, 0, 1 and 1.
    stepsPerUnit_ = static_cast<float>(legOfStep_.size()) / length_;
    std::uint32_t leg = 0;
    for (std::size_t step = 0; step < legOfStep_.size(); ++step) {
        while (leg + 1 < legs_.size() && legs_[leg].endsAt < static_cast<float>(step) / stepsPerUnit_)
            ++leg;
        legOfStep_[step] = leg;
    }
}

const Curve::Leg& Curve::legAt(float distance) const
{
    const auto step = std::min(static_cast<std::size_t>(distance * stepsPerUnit_), legOfStep_.size() - 1);
    const Leg* leg = &legs_[legOfStep_[step]];
    // Needs a leg and a distance within the curve: the last leg ends at length_, which stops the
    // walk. Distance 1.5 in the example above starts at leg 0 and moves on to leg 1.
    while (leg->endsAt < distance)
        ++leg;
    return *leg;
}

Vec3 Curve::pointAt(float distance) const
{
    distance = clampFloat(distance, 0, length_);
    // This also answers for a curve without legs, whose length is 0, before legAt could index an
    // empty table.
    if (distance == length_)
        return end_;
    const Leg& leg = legAt(distance);
    return leg.start + leg.direction * (distance - leg.startsAt);
}

Vec3 Curve::directionAt(float distance) const
{
    return legs_.empty() ? Vec3{0, 0, 1} : legAt(clampFloat(distance, 0, length_)).direction;
}

} // namespace ferrovane::engine
