#pragma once

#include "host/module.h"

#include <array>

namespace ferrovane {

class RailSegment;
class Semaphore;
class Train;

/// Points nearer to each other than 10 cm are the same place.
inline constexpr float kSamePlaceDistance = 10;
inline constexpr float kSamePlaceDistanceSq = kSamePlaceDistance * kSamePlaceDistance;

constexpr bool isSamePlace(Vec3 a, Vec3 b)
{
    return distanceSquared(a, b) < kSamePlaceDistanceSq;
}

/// Joins the ends of two segments, or closes a dead end: then both of its ends are the same segment.
class Junction final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Junction;

    /// Setting the second of the two ends finds the junction's point.
    void setEnd(int index, RailSegment& segment);
    RailSegment* end(int index) const { return ends_[index]; }
    bool isDeadEnd() const { return ends_[0] == ends_[1]; }
    RailSegment& otherSegment(const RailSegment& segment) const { return *ends_[&segment == ends_[0]]; }
    const Vec4& point() const { return point_; }
    bool isWithin(const Junction& other, float distanceSq) const
    {
        return distanceSquared(point_.xyz(), other.point_.xyz()) < distanceSq;
    }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setSemaphore(Semaphore* semaphore) { semaphore_ = semaphore; }
    Semaphore* semaphore() const { return semaphore_; }

    /// Whether the train may cross from that side; if so, its semaphore counts as passed for this frame.
    /// Without a train, whether the switches lead this way.
    bool canPass(const RailSegment& from, const Train* train) const;
    /// The first junction at the segment's other end, or null; whether it can be passed does not count.
    Junction* nextJunction(const RailSegment& segment) const;
    /// The first one there that canPass lets out of the segment: one that the train may cross now, or,
    /// without a train, one that the switches lead to.
    Junction* nextPassableJunction(const RailSegment& segment, const Train* train) const;
    /// The same at this junction's own end of the segment, where a switch may have several.
    Junction* passableAlternative(const RailSegment& segment, const Train* train) const;
    /// The train that holds the segments on both sides, or null.
    const Train* sameTrainBothEnds() const;

private:
    /// Whether a signal that lets the train by is marked as passed for this frame: not when the question
    /// only looks ahead on the train's behalf.
    enum class SignalMarking { MarkPassed, LookOnly };

    Vec3 meetingPoint() const;
    Vec3 deadEndPoint() const;
    bool canPass(const RailSegment& from, const Train* train, int& branchesLeft, SignalMarking marking) const;
    Junction* nextPassableJunction(const RailSegment& segment, const Train* train, int& branchesLeft,
                                   SignalMarking marking) const;
    bool passSemaphore(const RailSegment& from, SignalMarking marking) const;

    std::array<RailSegment*, 2> ends_{};
    Vec4 point_{0, 0, 0, 1};
    Semaphore* semaphore_ = nullptr;
    bool enabled_ = true;
};

} // namespace ferrovane
