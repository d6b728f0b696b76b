/*
 * Keeps the running level's railway in one shared object and moves it on frame by frame.
 * spawnTrain checks a request, builds the train and lists it in trains_; update runs crossings,
 * semaphores and trains in that order, then removes finished trains before it touches the selected
 * and the followed one. reset drops all of this state at once.
 */
#include "game/railway/track/rail_network.h"

#include "game/core/log.h"
#include "game/core/sound_listener.h"
#include "game/railway/game_objects.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/junction.h"
#include "game/railway/tutorial_events.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr ScoreEvent kTrainSpawned{.points = -1};

/// The share of the camera's whole sweep within which a train lifts it.
constexpr float kCameraReach = 0.8f;
/// In centimetres a second, and a frame.
constexpr float kCameraLiftSpeed = 1500;
constexpr float kCameraLiftStep = 5;

/// Whether the marker's first appearance opens one of the run's options.
bool hasOption(std::string_view run, std::string_view marker)
{
    // Only the first appearance counts, and a marker at the very start is no option. Testing at >
    // 0 first also keeps at - 1 from wrapping round.
    const std::size_t at = run.find(marker);
    return at != std::string_view::npos && at > 0 && (run[at - 1] == ' ' || run[at - 1] == '|');
}

int trainKind(const Train& train, std::string_view run)
{
    return kAnyTrain | (hasOption(run, TrainRun::kTargetMarker) ? kStoppingTrain : 0) |
           (hasOption(run, TrainRun::kCountdownMarker) ? kCountdownTrain : 0) |
           (train.isBiohazard() ? kBiohazardTrain : 0);
}

} // namespace

RailNetwork& RailNetwork::instance()
{
    static RailNetwork network;
    return network;
}

void RailNetwork::reset()
{
    // The trains are reported gone while trains_ still lists them. The assignment below also
    // clears hud_ and puts the track alpha back to 1, so both must be set again for the next
    // level.
    for (const Train* train : trains_)
        notifyTrainGone(train);
    *this = {};
}

void RailNetwork::update()
{
    for (const auto& [key, crossing] : crossings_)
        crossing->update();
    for (const auto& [key, semaphore] : semaphores_) {
        // Old marks go before the trains update, so a mark that Junction::canPass makes afterwards
        // lasts until the next call. onSemaphoreClicked does not toggle the semaphore while it
        // stands.
        semaphore->setPassed(false);
        semaphore->update();
    }
    for (Train* train : trains_)
        train->update();
    // This comes before the selection and the view are looked at, so that neither pointer leads to
    // a deleted train below.
    removeFinishedTrains();

    if (selectedTrain_ && selectedTrain_->position().segment != selectedSegment_)
        redrawRoute();
    else if (selectedTrain_)
        keepRouteAtHead();
    if (followedTrain_ && !followedTrain_->isEntryClear())
        stopFollowing();
    if (followedTrain_)
        updateSoundListener(followedTrain_->cameraNode()->worldMatrix());
}

void RailNetwork::removeFinishedTrains()
{
    // The selection and the view let go first, because stopFollowing still reads the train's
    // camera node; deleting the owner node comes last. Nothing called from here may change
    // trains_, since erase_if is walking it.
    std::erase_if(trains_, [this](Train* train) {
        if (!train->isRemovable())
            return false;
        if (train == selectedTrain_)
            selectTrain(nullptr, false);
        if (train == followedTrain_)
            stopFollowing();
        train->unlockSegments();
        notifyTrainGone(train);
        deleteNode(*train->ownerNode());
        return true;
    });
}

void RailNetwork::setTrackAlpha(float alpha)
{
    trackAlpha_ = alpha;
    for (const auto& [name, segment] : segments_)
        segment->setAlpha(alpha);
}

bool RailNetwork::spawnTrain(std::string_view entryName, std::string_view composition,
                             std::string_view neighbourName, float fraction, std::string_view run)
{
    RailSegment* entry = findSegment(entryName);
    const RailSegment* neighbour = findSegment(neighbourName);
    // The composition is judged last, so it is neither checked nor logged while the segments are
    // wrong.
    if (!entry || !neighbour || entry == neighbour || !entry->junctionTo(*neighbour) ||
        !acceptComposition(composition))
        return false;

    // Every new train waits for the player to let it in.
    if (Semaphore* semaphore = entry->firstForeignJunction()->semaphore())
        semaphore->setOpen(false);

    const auto [node, train] = createTrainNode(&worldRoot(), entry->layer());
    node.setName("train");
    // The train is built, placed and updated once before addTrain shows it to the tutorial and the
    // table. The point is booked last, when nothing can refuse the train any more.
    train.buildWagons(node, composition, entry->layer());
    train.init(*entry, *neighbour, fraction, run);
    train.update();
    addTrain(train, run);
    LevelRules::instance().book(kTrainSpawned);
    return true;
}

// A level may ask for the same train in every frame: the log hears of it once.
bool RailNetwork::acceptComposition(std::string_view composition)
{
    if (refusedCompositions_.contains(composition))
        return false;
    const auto fault = findCompositionFault(composition);
    if (fault) {
        // The stored copy serves the log too: a string_view need not end in a null character,
        // which the format's string argument relies on here.
        const std::string& refused = *refusedCompositions_.emplace(composition).first;
        logMessage(LogKind::DataError, "The train '%.200s' is not spawned: %s!", refused.c_str(),
                   fault->c_str());
    }
    return !fault;
}

void RailNetwork::addTrain(Train& train, std::string_view run)
{
    trains_.push_back(&train);
    notifyTutorial({.event = TutorialEvent::NewTrain, .train = &train, .value = trainKind(train, run)});
    if (hud_)
        hud_->addTrainToTable(train);
}

int RailNetwork::activeTrainCount() const
{
    // Finished trains stay listed until they are removable, so 5 listed trains with 2 finished
    // give 3.
    return trainCount() - static_cast<int>(std::ranges::count_if(trains_, &Train::isFinished));
}

void RailNetwork::setTrainLights(float dayFraction, float fogFactor)
{
    for (Train* train : trains_)
        train->setLights(dayFraction, fogFactor);
}

std::optional<Vec4> RailNetwork::collideCameraWithTrains(const Sweep& sweep) const
{
    const Vec3 move = sweep.velocity.xyz();
    const Vec4 centre = asPoint(sweep.basePoint.xyz() + move * 0.5f);
    // One sphere about the middle of the move stands in for the sweep. A move of 100 with a sweep
    // radius of 50 gives (100 + 100) * 0.8 = 160.
    const float radius = (length(move) + 2 * sweep.radius) * kCameraReach;
    if (std::ranges::none_of(trains_, [&](const Train* train) { return train->hitTest(centre, radius); }))
        return std::nullopt;

    const auto frameTime = static_cast<float>(LevelRules::instance().frameTime());
    // A frame of 0.02 seconds lifts by 0.02 * 1500 + 5 = 35 cm; the fixed step keeps the push
    // above zero even when the frame time is zero.
    return asDirection(kUp * (frameTime * kCameraLiftSpeed + kCameraLiftStep));
}

void RailNetwork::refreshTrainMarkers()
{
    for (const Train* train : trains_)
        train->layoutMarkers();
    IconManager::instance().updateIcons();
}

} // namespace ferrovane
