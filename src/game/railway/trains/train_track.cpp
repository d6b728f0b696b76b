// How a Train finds its way along the track, stands its wagons on it and locks it.

#include "game/railway/track/junction.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/switch.h"
#include "game/railway/trains/train.h"
#include "game/railway/trains/wagon.h"

#include <algorithm>

namespace ferrovane {
namespace {

/// A walk that would cross more junctions is refused: on a ring, nothing else need end it.
constexpr int kMostCrossings = 4096;

/// The track is sampled for locks about every 5 m.
constexpr float kSamplesPerCm = 0.002f;
/// Taken off every step, so that rounding cannot lose the last sample.
constexpr float kSampleSlack = 0.1f;

} // namespace

Vec4 Train::TrackPoint::point() const
{
    return place.segment->pointTowards(*place.junction, distance);
}

/// The place at that distance from the back end of the head's segment; nothing when a junction on the way
/// from the head refuses the train.
std::optional<Train::TrackPoint> Train::walk(float distance)
{
    if (distance < 0) {
        Leg leg{head_};
        while (leg.reach < -distance)
            if (!stepBackward(leg))
                return std::nullopt;
        return TrackPoint{leg.place, leg.reach + distance};
    }

    Leg leg{head_, head_.segment->length()};
    if (distance <= leg.reach)
        return TrackPoint{head_, distance};
    while (leg.reach < distance)
        if (!stepForward(leg))
            return std::nullopt;
    return TrackPoint{leg.place, distance - leg.reach + leg.place.segment->length()};
}

/// Takes the leg into the segment behind the junction, if there is one.
bool Train::cross(Leg& leg, const Junction* junction)
{
    if (!junction || junction->isDeadEnd() || ++leg.crossings > kMostCrossings)
        return false;
    leg.place.segment = &junction->otherSegment(*leg.place.segment);
    leg.reach += leg.place.segment->length();
    return true;
}

bool Train::stepForward(Leg& leg) const
{
    const Junction* junction = leg.place.junction->passableAlternative(*leg.place.segment, this);
    if (!cross(leg, junction))
        return false;
    leg.place.junction = junction->nextJunction(*leg.place.segment);
    return leg.place.junction != nullptr;
}

// The junction that is crossed backwards is the front end of the segment behind it.
bool Train::stepBackward(Leg& leg)
{
    beyondBody_ = leg.reach + position_ > length_;
    leg.place.junction = leg.place.junction->nextPassableJunction(*leg.place.segment, this);
    beyondBody_ = true;
    return cross(leg, leg.place.junction);
}

void Train::placeWagons()
{
    unlockSegments();
    placeBodies();
    lockTrack();
    rearSegment_ = lockedSegments_.empty() ? head_.segment : lockedSegments_.back();
    hasLeftStart_ = hasLeftStart_ || rearSegment_ != startSegment_;
    lockCrossingBranches();
}

/// Also measures the train. A wagon that finds no track under a bogie keeps its last place.
void Train::placeBodies()
{
    float frontBogie = position_;
    length_ = 0;
    for (Wagon* wagon : wagons_) {
        const WagonDef& lengths = wagon->definition();
        if (wagon == wagons_.front()) {
            length_ += lengths.d3;
        } else {
            length_ += lengths.d1 + (wagon == wagons_.back() ? lengths.d2 : lengths.d3);
            frontBogie -= lengths.d1;
        }
        const auto front = walk(frontBogie);
        const auto rear = walk(frontBogie - lengths.d2);
        if (front && rear)
            wagon->placeBetween(front->point().xyz(), rear->point().xyz());
        frontBogie -= lengths.d3;
    }
}

// Samples run from the front of the stretch to its back, and each locks the segment that it falls on.
// Those beyond a junction that refuses the train lock nothing. All of them share one walk each way.
void Train::lockTrack()
{
    const float front = position_ + frontMargin_ + std::max(lookAhead_, 0.0f);
    const float back = std::min(position_ - length_ - rearMargin_ + std::min(lookAhead_, 0.0f), position_);
    const float span = front - back;
    const float step = span / std::max(std::floor(span * kSamplesPerCm), 1.0f) - kSampleSlack;

    float sample = front;
    scoutAhead(front);
    for (; sample >= back && sample >= 0; sample -= step)
        if (const Leg* leg = legAhead(sample))
            lock(*leg->place.segment);

    for (Leg leg{head_}; sample >= back; sample -= step) {
        while (leg.reach < -sample)
            if (!stepBackward(leg))
                return;
        lock(*leg.place.segment);
    }
}

/// Lists the legs from the head's own up to that distance, or as far as the train is let through.
void Train::scoutAhead(float distance)
{
    Leg leg{head_, head_.segment->length()};
    wayAhead_.clear();
    do
        wayAhead_.push_back(leg);
    while (leg.reach < distance && stepForward(leg));
}

/// The scouted leg at that distance, or null. It drops those farther out, so ask from far to near.
const Train::Leg* Train::legAhead(float distance)
{
    while (wayAhead_.size() > 1 && wayAhead_[wayAhead_.size() - 2].reach >= distance)
        wayAhead_.pop_back();
    return distance <= wayAhead_.back().reach ? &wayAhead_.back() : nullptr;
}

void Train::lock(RailSegment& segment)
{
    if (!lockedSegments_.empty() && lockedSegments_.back() == &segment)
        return;
    segment.setOccupant(this);
    lockedSegments_.push_back(&segment);
}

// A train on one track of a crossing holds the other too.
void Train::lockCrossingBranches()
{
    // By index: lock() appends to the list, and only the sampled segments are looked at.
    // NOLINTNEXTLINE(modernize-loop-convert)
    for (std::size_t i = 0, sampled = lockedSegments_.size(); i < sampled; ++i) {
        const RailSegment& segment = *lockedSegments_[i];
        if (const Switch* points = segment.ownerSwitch())
            if (RailSegment* crossed = points->otherActiveBranch(segment))
                lock(*crossed);
    }
}

void Train::unlockSegments()
{
    for (RailSegment* segment : lockedSegments_)
        segment->setOccupant(nullptr);
    lockedSegments_.clear();
}

} // namespace ferrovane
