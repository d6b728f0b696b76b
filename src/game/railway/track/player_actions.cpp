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

namespace ferrovane {
namespace {

constexpr ScoreEvent kMovingBiohazardReversed{.points = -1, .seconds = -20};
constexpr std::size_t kLongestRoute = 30;
constexpr float kSwitchSoundNear = 400;
constexpr float kSwitchSoundFar = 70000;

// A route follows the switches as they lie, and takes no notice of signals or other trains.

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

std::vector<RailSegment*> routeOf(const Train& train)
{
    const auto step = train.isReverseRequested() ? routeStepBackward : routeStepForward;
    std::vector<RailSegment*> route;
    for (std::optional at = train.position(); at && route.size() < kLongestRoute; at = step(*at)) {
        if (train.isElectric() && !at->segment->isElectrified())
            break;
        if (std::ranges::find(route, at->segment) != route.end())
            break;
        route.push_back(at->segment);
    }
    return route;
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
    route_ = selectedTrain_ ? routeOf(*selectedTrain_) : decltype(route_){};
    selectedSegment_ = selectedTrain_ ? selectedTrain_->position().segment : nullptr;
    for (RailSegment* segment : route_)
        segment->setRouteHighlight(true);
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
