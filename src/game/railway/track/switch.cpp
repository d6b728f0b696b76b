/*
 * Tracks the passable branches of a switch through one index, active_. select shuts and opens the
 * branches, and activeBranches turns the same index into a slice of the list for the queries. The
 * order in which branches were added therefore decides what an index means.
 */
#include "game/railway/track/switch.h"

#include "game/railway/track/rail_segment.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// The branches of a pair cross when their middles are less than 50 cm apart.
constexpr float kCrossingDistanceSq = 50 * 50;

void setPassable(RailSegment& branch, bool passable, bool highlighted)
{
    branch.setPathOn(passable);
    branch.setJunctionsEnabled(passable);
    branch.setHighlight(highlighted);
}

} // namespace

void Switch::select(int index)
{
    active_ = index;
    // Everything is shut first, so the branches of the previous choice need not be remembered.
    for (RailSegment* branch : branches_)
        setPassable(*branch, false, false);
    for (RailSegment* branch : activeBranches())
        setPassable(*branch, true, !crossKind_);
}

void Switch::advance()
{
    // Four branches make two pairs, so the index goes 0, 1, 0; three single branches go 0, 1, 2,
    // 0.
    if (!crossKind_)
        select((active_ + 1) % (isDouble() ? 2 : static_cast<int>(branches_.size())));
}

RailSegment* Switch::otherActiveBranch(const RailSegment& branch) const
{
    if (!activeBranchesCross())
        return nullptr;
    for (RailSegment* other : activeBranches())
        if (other != &branch)
            return other;
    return nullptr;
}

RailSegment* Switch::activeBranchLinkedTo(const RailSegment& segment) const
{
    for (RailSegment* branch : activeBranches())
        if (branch->junctionTo(segment))
            return branch;
    return nullptr;
}

bool Switch::isOccupied() const
{
    return std::ranges::any_of(branches_, &RailSegment::isOccupied);
}

Vec4 Switch::position() const
{
    return branches_[branches_.size() > 1 ? 1 : 0]->midPoint();
}

std::span<RailSegment* const> Switch::activeBranches() const
{
    const std::span all(branches_);
    const auto index = static_cast<std::size_t>(active_);
    if (crossKind_)
        return all.first(std::min<std::size_t>(all.size(), 2));
    // Index 1 of a double switch means branches 2 and 3. The index must lie within the list, since
    // subspan does not check it.
    return isDouble() ? all.subspan(2 * index, 2) : all.subspan(index, 1);
}

bool Switch::activeBranchesCross() const
{
    // Answers both cases at once: true for a flat crossing, false for a switch with one active
    // branch.
    if (crossKind_ || !isDouble())
        return crossKind_;
    const auto pair = activeBranches();
    return distanceSquared(pair[0]->midPoint().xyz(), pair[1]->midPoint().xyz()) < kCrossingDistanceSq;
}

} // namespace ferrovane
