#include "game/railway/track/junction.h"

#include "game/core/log.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/trains/train.h"

namespace ferrovane {
namespace {

/// How many switch branches in a row one question looks through. Only a ring of nothing else has more.
constexpr int kMostBranchesInARow = 256;

} // namespace

void Junction::setEnd(int index, RailSegment& segment)
{
    ends_[index] = &segment;
    if (ends_[0] && ends_[1])
        point_ = asPoint(isDeadEnd() ? deadEndPoint() : meetingPoint());
}

Vec3 Junction::meetingPoint() const
{
    for (const Vec3 point : {ends_[0]->startPoint(), ends_[0]->endPoint()})
        if (isSamePlace(point, ends_[1]->startPoint()) || isSamePlace(point, ends_[1]->endPoint()))
            return point;
    return {};
}

Vec3 Junction::deadEndPoint() const
{
    const RailSegment& segment = *ends_[0];
    const Junction* joinedEnd = nextJunction(segment);
    if (!joinedEnd) {
        logMessage(LogKind::TrackWarning, "A separated segmend found '%s'!", segment.name().c_str());
        return {};
    }
    return isSamePlace(segment.startPoint(), joinedEnd->point_.xyz()) ? segment.endPoint()
                                                                      : segment.startPoint();
}

bool Junction::canPass(const RailSegment& from, const Train* train) const
{
    int branchesLeft = kMostBranchesInARow;
    return canPass(from, train, branchesLeft, SignalMarking::MarkPassed);
}

bool Junction::canPass(const RailSegment& from, const Train* train, int& branchesLeft,
                       SignalMarking marking) const
{
    if (!enabled_ || !train)
        return enabled_;

    const RailSegment& to = otherSegment(from);
    if (to.isOccupied() && to.occupant() != train)
        return false;

    // A train may not come to rest on points, so a branch is open only if its far end is too. Looking
    // there takes nothing from the player: the train may still be held where it stands.
    const bool beyondBody = train->isLeavingSegment();
    if (to.ownerSwitch() && beyondBody &&
        (--branchesLeft < 0 || !nextPassableJunction(to, train, branchesLeft, SignalMarking::LookOnly)))
        return false;
    if (!train->mayEnter(to))
        return false;

    // A signal has no say over a train that is across it already.
    return !beyondBody || sameTrainBothEnds() || passSemaphore(from, marking);
}

bool Junction::passSemaphore(const RailSegment& from, SignalMarking marking) const
{
    if (!semaphore_)
        return true;
    if (!semaphore_->isOpen() && semaphore_->guards(&from))
        return false;
    if (marking == SignalMarking::MarkPassed)
        semaphore_->setPassed(true);
    return true;
}

Junction* Junction::nextJunction(const RailSegment& segment) const
{
    for (Junction* other : segment.junctions())
        if (!isWithin(*other, kSamePlaceDistanceSq))
            return other;
    return nullptr;
}

Junction* Junction::nextPassableJunction(const RailSegment& segment, const Train* train) const
{
    int branchesLeft = kMostBranchesInARow;
    return nextPassableJunction(segment, train, branchesLeft, SignalMarking::MarkPassed);
}

Junction* Junction::nextPassableJunction(const RailSegment& segment, const Train* train, int& branchesLeft,
                                         SignalMarking marking) const
{
    for (Junction* other : segment.junctions())
        if (!isWithin(*other, kSamePlaceDistanceSq) && other->canPass(segment, train, branchesLeft, marking))
            return other;
    return nullptr;
}

Junction* Junction::passableAlternative(const RailSegment& segment, const Train* train) const
{
    const Junction* farEnd = nextJunction(segment);
    return farEnd ? farEnd->nextPassableJunction(segment, train) : nullptr;
}

const Train* Junction::sameTrainBothEnds() const
{
    return !isDeadEnd() && ends_[0]->occupant() == ends_[1]->occupant() ? ends_[0]->occupant() : nullptr;
}

} // namespace ferrovane
