// How a Train drives: when it speeds up, brakes and stands, and why.

#include "game/railway/level/level_rules.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/switch.h"
#include "game/railway/trains/train.h"
#include "game/railway/trains/wagon.h"
#include "game/railway/tutorial_events.h"

#include <numeric>

namespace ferrovane {
namespace {

constexpr float kKmhPerMetrePerSecond = 3.6f;
constexpr float kMetresPerSecondPerKmh = 0.2777778f;
constexpr float kCmPerSecondPerKmh = 27.777779f;

/// Slower than this, in km/h, a train sounds as if it stood.
constexpr float kIdleSpeed = 2;
/// How long the way must have been free before a stopped train starts again.
constexpr double kRestartSeconds = 1;

} // namespace

void Train::move(float dt)
{
    updateLookAhead();
    accelerate(dt, isWayClear(position_, lookAhead_));
    const float next = position_ + dt * speed_ * kCmPerSecondPerKmh;
    const bool stepAllowed = isWayClear(next, 0);
    if (stepAllowed && !stopped_)
        (next > position_ ? drivenForward_ : drivenBackward_) += std::abs(next - position_);
    updateSoundState(stepAllowed);

    if (!stepAllowed)
        lastBlockedTime_ = rules_.totalTime();
    if (rules_.totalTime() <= lastBlockedTime_ + kRestartSeconds)
        stop();
    else
        advanceTo(next);
}

void Train::updateLookAhead()
{
    const float stopTime = std::abs(speed_ / acceleration_ * kMetresPerSecondPerKmh);
    lookAhead_ = speed_ * stopTime * kCmPerSecondPerKmh;
}

/// Whether, with its head there, the end that leads would have its margin and the look-ahead free.
bool Train::isWayClear(float headAt, float lookAhead)
{
    if (speed_ == 0)
        return true;
    const float leadingEnd = speed_ > 0 ? headAt + frontMargin_ : headAt - length_ - rearMargin_;
    return walk(leadingEnd + lookAhead).has_value();
}

void Train::accelerate(float dt, bool wayClear)
{
    const bool backing = speed_ < 0;
    const float strength = backing ? backwardAcceleration_ : forwardAcceleration_;
    const bool pullsBackward = wayClear ? reverseRequest_ : !backing;
    acceleration_ = pullsBackward ? -strength : strength;

    const float speed = speed_ + dt * acceleration_ * kKmhPerMetrePerSecond;
    // Brakes stop a train and never drive it. If they could, it might rock before a signal for ever.
    const bool brakedThroughZero = !wayClear && (backing ? speed > 0 : speed < 0);
    speed_ = brakedThroughZero ? 0 : clampFloat(speed, -maxBackwardSpeed_, maxForwardSpeed_);
}

void Train::updateSoundState(bool stepAllowed)
{
    accelerationHistory_[historyIndex_] = acceleration_ > 0 ? 1 : -1;
    historyIndex_ = (historyIndex_ + 1) % accelerationHistory_.size();
    const int trend = std::accumulate(accelerationHistory_.begin(), accelerationHistory_.end(), 0);

    if (!stepAllowed || std::abs(speed_) < kIdleSpeed)
        setSoundState(SoundState::Idle);
    else if (speed_ == maxForwardSpeed_ || speed_ == -maxBackwardSpeed_)
        setSoundState(SoundState::Go);
    else
        setSoundState((speed_ > 0 ? trend > 0 : trend < 0) ? SoundState::SpeedUp : SoundState::SlowDown);
}

void Train::setSoundState(SoundState state)
{
    if (!mayFollow(state, soundState_))
        return;
    soundState_ = state;
    for (Wagon* wagon : wagons_)
        wagon->setSoundState(state);
}

// The head walks from where it was, so that a junction which it backs over counts as under the body.
// Asked as one beyond it, a switch could refuse the head, and be released from under the wagons.
void Train::advanceTo(float position)
{
    placeWagons();
    const auto reached = walk(position);
    if (!reached)
        return stop();
    head_ = reached->place;
    position_ = reached->distance;
    headPoint_ = reached->point();
    stopped_ = false;
}

/// A train that stands keeps the locks of its last move.
void Train::stop()
{
    speed_ = 0;
    stopped_ = true;
}

bool Train::mayEnter(const RailSegment& segment) const
{
    return (!electric_ || segment.isElectrified()) && run_.mayEnter(segment);
}

bool Train::isBlocked() const
{
    return stopped_ && (reverseRequest_ ? isBlockedBehind() : isBlockedAhead());
}

bool Train::isBlockedAhead() const
{
    const RailSegment& segment = *head_.segment;
    if (const Junction* way = head_.junction->passableAlternative(segment, this); way && !way->isDeadEnd())
        return false;

    const RailSegment& next = head_.junction->otherSegment(segment);
    if (next.ownerSwitch() && reportMissingWires(next.ownerSwitch()->activeBranchLinkedTo(segment)))
        return true;
    return rules_.ioDefinitions.isPortal(&next) && &segment != startSegment_ && &next != destination_;
}

bool Train::isBlockedBehind() const
{
    const Junction* junction = junctionBehind();
    if (!junction || junction->passableAlternative(*rearSegment_, this))
        return false;
    const RailSegment& behind = junction->otherSegment(*rearSegment_);
    return reportMissingWires(&behind) || rules_.ioDefinitions.isPortal(&behind);
}

/// Whether the train needs wires that the segment lacks. If so, the tutorial is told.
bool Train::reportMissingWires(const RailSegment* segment) const
{
    const bool missing = electric_ && segment && !segment->isElectrified();
    if (missing)
        notifyTutorial({TutorialEvent::NoTrolleyLine, this});
    return missing;
}

/// Where the train would back out of the track that it holds; null at a dead end.
const Junction* Train::junctionBehind() const
{
    for (const Junction* junction : rearSegment_->junctions())
        if (!junction->isWithin(*head_.junction, kSamePlaceDistanceSq) && !junction->isDeadEnd() &&
            junction->otherSegment(*rearSegment_).occupant() != this)
            return junction;
    return nullptr;
}

} // namespace ferrovane
