#pragma once

#include "host/module.h"

#include <span>
#include <vector>

namespace ferrovane {

class RailSegment;

/// Decides which of its branches are passable: one at a time, or a pair of a double switch's four.
/// A cross switch is a flat crossing, whose two branches always are.
class Switch final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Switch;

    void setCrossKind(bool crossKind) { crossKind_ = crossKind; }
    bool isCrossKind() const { return crossKind_; }
    void addBranch(RailSegment& branch) { branches_.push_back(&branch); }
    bool isDouble() const { return branches_.size() == 4; }

    /// The index of a branch, or of a double switch's pair.
    void select(int index);
    void advance();

    /// The passable branch that crosses this one, which a train must hold too; null when none does.
    RailSegment* otherActiveBranch(const RailSegment& branch) const;
    /// The passable branch that joins the segment, or null.
    RailSegment* activeBranchLinkedTo(const RailSegment& segment) const;
    bool isOccupied() const;
    /// Where it is heard.
    Vec4 position() const;

private:
    std::span<RailSegment* const> activeBranches() const;
    bool activeBranchesCross() const;

    std::vector<RailSegment*> branches_;
    bool crossKind_ = false;
    int active_ = 0;
};

} // namespace ferrovane
