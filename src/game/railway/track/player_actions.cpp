// What RailNetwork does when the player clicks, selects and follows.

#include "base/asked_names.h"
#include "game/core/handles.h"
#include "game/core/sound_listener.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/track/semaphore.h"
#include "game/railway/track/switch.h"
#include "game/railway/trains/train.h"
#include "game/railway/tutorial_events.h"
#include "host/sound.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace ferrovane {
namespace {

constexpr ScoreEvent kMovingBiohazardReversed{.points = -1, .seconds = -20};
constexpr std::size_t kLongestRoute = 30;
constexpr float kSwitchSoundNear = 400;
constexpr float kSwitchSoundFar = 70000;
/// How far a selected train's head moves before the route is shortened behind it: a section of the ridge.
constexpr float kRouteHeadStep = 200;

// A route follows the switches as they lie, and takes no notice of signals or other trains. It starts at
// the train's head: what lies behind that is track the train leaves.

std::optional<TrackPosition> routeStepForward(TrackPosition from)
{
    const Junction* crossed = from.junction->passableAlternative(*from.segment, nullptr);
    if (!crossed || crossed->isDeadEnd())
        return std::nullopt;
    RailSegment& next = crossed->otherSegment(*from.segment);
    Junction* ahead = crossed->nextJunction(next);
    return ahead ? std::optional(TrackPosition{&next, ahead}) : std::nullopt;
}

std::optional<TrackPosition> routeStepBackward(TrackPosition from)
{
    Junction* crossed = from.junction->nextPassableJunction(*from.segment, nullptr);
    return crossed ? std::optional(TrackPosition{&crossed->otherSegment(*from.segment), crossed})
                   : std::nullopt;
}

struct Route {
    std::vector<RailSegment*> segments;
    /// The branches of points, set against the train, at which the route ends.
    std::vector<RailSegment*> barriers;
};

/// The branches that meet the segment at that end and that their points keep the route out of.
std::vector<RailSegment*> branchesSetAgainst(const RailSegment& segment, const Junction* end)
{
    std::vector<RailSegment*> branches;
    for (const Junction* junction : segment.junctions()) {
        RailSegment& other = junction->otherSegment(segment);
        if (end && junction->isWithin(*end, kSamePlaceDistanceSq) && !junction->isEnabled() &&
            &other != &segment && other.ownerSwitch() && !other.isPathOn())
            branches.push_back(&other);
    }
    return branches;
}

Route routeOf(const Train& train)
{
    const bool backward = train.isReverseRequested();
    const auto step = backward ? routeStepBackward : routeStepForward;
    Route route;
    for (std::optional at = train.position(); at && route.segments.size() < kLongestRoute;) {
        if (train.isElectric() && !at->segment->isElectrified())
            break;
        if (std::ranges::find(route.segments, at->segment) != route.segments.end())
            break;
        route.segments.push_back(at->segment);
        const std::optional next = step(*at);
        if (!next) {
            const Junction* end = backward ? at->junction->nextJunction(*at->segment) : at->junction;
            route.barriers = branchesSetAgainst(*at->segment, end);
        }
        at = next;
    }
    return route;
}

/// The stretch of the head's segment from the head on, the way that the train is to move.
CurveSpan partAheadOfHead(const Train& train)
{
    const auto [segment, ahead] = train.position();
    const float head = segment->curveDistanceTowards(*ahead, train.headOffset());
    const bool towardsCurveEnd = segment->isAtCurveEnd(*ahead) != train.isReverseRequested();
    return towardsCurveEnd ? CurveSpan{head, segment->length()} : CurveSpan{0, head};
}

} // namespace

void RailNetwork::onSwitchClicked(Switch& points)
{
    if (points.isOccupied()) {
        notifyTutorial({TutorialEvent::ProximityLock});
    } else if (!points.isCrossKind()) {
        points.advance();
        redrawRoute();
        notifyTutorial({TutorialEvent::SwitchChange});
        host().sound().play3D(
            askedSound("ambient/switch1"),
            {.position = points.position(), .minDistance = kSwitchSoundNear, .maxDistance = kSwitchSoundFar});
    }
    LevelRules::instance().markPlayerAction();
}

void RailNetwork::onSemaphoreClicked(Semaphore& semaphore)
{
    if (!semaphore.wasPassed()) {
        semaphore.toggle();
        if (semaphore.isOpen())
            notifyTutorial({.event = TutorialEvent::SemaphoreToGreen, .semaphore = &semaphore});
        redrawRoute();
    }
    LevelRules::instance().markPlayerAction();
}

void RailNetwork::onTrainClicked(Train& train)
{
    LevelRules& rules = LevelRules::instance();
    if (train.isLocked()) {
        host().sound().play(askedSound("train_state_locked"));
    } else {
        const bool dangerous = train.isBiohazard() && !train.isStopped();
        host().sound().play(dangerous ? askedSound("bioh_state") : askedSound("train_state"));
        if (dangerous)
            rules.book(kMovingBiohazardReversed);
        train.toggleDirection();
        redrawRoute();
        notifyTutorial({TutorialEvent::TrainReversed});
    }
    rules.markPlayerAction();
}

void RailNetwork::selectTrain(Train* train, bool notify)
{
    selectedTrain_ = train != selectedTrain_ ? train : nullptr;
    if (notify && selectedTrain_)
        notifyTutorial({TutorialEvent::TrainRouteShowed});
    redrawRoute();
}

// The old route goes whole before the new one is laid, also where the two share segments.
void RailNetwork::redrawRoute()
{
    for (RailSegment* segment : route_)
        segment->setRouteHighlight(false);
    for (RailSegment* branch : routeBarriers_)
        branch->setBarsRoute(false);
    Route route = selectedTrain_ ? routeOf(*selectedTrain_) : Route{};
    route_ = std::move(route.segments);
    routeBarriers_ = std::move(route.barriers);
    selectedSegment_ = selectedTrain_ ? selectedTrain_->position().segment : nullptr;
    if (route_.empty())
        return;

    // The head's own segment comes first, when it is on the route at all.
    route_.front()->setRouteHighlight(partAheadOfHead(*selectedTrain_));
    selectedHeadOffset_ = selectedTrain_->headOffset();
    for (RailSegment* segment : std::span(route_).subspan(1))
        segment->setRouteHighlight(true);
    for (RailSegment* branch : routeBarriers_)
        branch->setBarsRoute(true);
}

void RailNetwork::keepRouteAtHead()
{
    if (route_.empty() || std::abs(selectedTrain_->headOffset() - selectedHeadOffset_) < kRouteHeadStep)
        return;
    selectedHeadOffset_ = selectedTrain_->headOffset();
    route_.front()->setRouteHighlight(partAheadOfHead(*selectedTrain_));
}

void RailNetwork::followTrain(Train* train)
{
    if (train == followedTrain_)
        return;
    if (followedTrain_)
        stopFollowing();
    if (!train || !train->isEntryClear())
        return;

    hostEngine().setLayerCamera(DisplayLayer::World, handleOf(train->cameraNode()));
    followedTrain_ = train;
    updateSoundListener(train->cameraNode()->worldMatrix());
    refreshTrainMarkers();
}

void RailNetwork::followNextTrain(bool previous)
{
    if (!followedTrain_)
        return;
    const std::size_t count = trains_.size();
    const auto current =
        static_cast<std::size_t>(std::ranges::find(trains_, followedTrain_) - trains_.begin());
    for (std::size_t steps = 1; steps < count; ++steps) {
        Train* candidate = trains_[(current + (previous ? count - steps : steps)) % count];
        if (candidate->isEntryClear())
            return followTrain(candidate);
    }
}

void RailNetwork::stopFollowing()
{
    if (hud_)
        hud_->setCameraPose(followedTrain_->cameraNode()->worldMatrix());
    hostEngine().setLayerCamera(DisplayLayer::World, hostEngine().findNode("ob:cam", kNullHandle));
    followedTrain_ = nullptr;
}

} // namespace ferrovane
