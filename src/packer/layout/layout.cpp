/*
 * Answers questions about the parts of a layout that follow from their stored kind, curve or
 * owner.
 */
#include "packer/layout/layout.h"

#include <algorithm>
#include <array>

namespace ferrovane::packer {

std::vector<Vec3> Segment::curve() const
{
    std::vector<Vec3> line = hidden;
    line.insert(line.end(), path.points().begin(), path.points().end());
    return line;
}

float Segment::length() const
{
    const std::vector<Vec3> line = curve();
    float sum = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        sum += ferrovane::length(line[i] - line[i - 1]);
    return sum;
}

// A portal's path starts at its mouth and runs outwards, so its start is reversed to face into the
// hill; a tunnel's start faces inwards already.
std::vector<Pose> Segment::mouths() const
{
    if (kind == Kind::Portal)
        return {path.start().reversed()};
    if (kind == Kind::Tunnel)
        return {path.start(), path.end().reversed()};
    return {};
}

bool Layout::isSwitched(const Segment& segment) const
{
    const auto found = std::ranges::find(points, segment.owner, &Points::name);
    return found != points.end() && !found->fixed;
}

Vec3 Building::size() const
{
    // In the order of Kind; a kind added without a row here makes at throw.
    constexpr std::array<Vec3, 5> kSizes{{{7, 4.5f, 9}, {9, 4, 14}, {8, 6, 15}, {8, 5.5f, 20}, {14, 7, 24}}};
    return kSizes.at(static_cast<std::size_t>(kind));
}

} // namespace ferrovane::packer
