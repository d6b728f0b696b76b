/*
 * Builds a train from wagon names, puts it on the track and runs its frame. A new train is only
 * filled with wagons and a start; limits, scenes, locks and the run wait for the first update.
 * From then on each frame moves the train first, and the wagons, the camera, the run and the HUD
 * work from the position and driven distances that the move left. The questions about camera and
 * visibility read that same state between frames.
 */
#include "game/railway/trains/train.h"

#include "base/asked_names.h"
#include "base/format.h"
#include "base/text.h"
#include "game/core/collision.h"
#include "game/railway/game_objects.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"
#include "host/sound.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr std::string_view kWagonSeparators = " \t";
constexpr std::size_t kMostWagons = 200;
/// More segments than a train holds on any ordinary layout: with room for these, driving allocates nothing.
constexpr std::size_t kUsualLocks = 64;

/// Kept clear beyond the couplings at both ends.
constexpr float kSafetyMargin = 500;
/// This far from the end of its entry, a train that is not let in calls the player.
constexpr float kReadyDistance = 5500;
constexpr double kReversalWarningSeconds = 1;

constexpr float kLongestCameraOffset = 2200;
/// The camera may be used this far before the train's margin reaches the mouth of its entry.
constexpr float kCameraLeadIn = 600;
constexpr float kCameraClearance = 450;

} // namespace

// The checks run in order and the first fault is returned. Later code leans on them: front() needs
// a wagon, and computeLimits needs a motor, or the limits would stay at FLT_MAX.
std::optional<std::string> findCompositionFault(std::string_view composition)
{
    const auto names = splitTokens(kWagonSeparators, composition);
    if (names.empty())
        return "it has no wagons";
    if (names.size() > kMostWagons)
        return formatString("it has more than %zu wagons", kMostWagons);

    WagonDefRegistry& definitions = WagonDefRegistry::instance();
    for (const std::string_view name : names) {
        if (!definitions.get(name))
            return "the wagon '" + std::string(name) + "' has no definition";
        if (!WagonModel::find(name))
            return "the wagon '" + std::string(name) + "' has no model";
    }
    if (!definitions.get(names.front())->isMotor())
        return "it is not led by a motor wagon";
    return std::nullopt;
}

Train::Train() : rules_(LevelRules::instance()), run_(*this, rules_) {}

void Train::buildWagons(SceneNode& node, std::string_view composition, ObjectLayer layer)
{
    node_ = &node;
    for (const std::string_view name : splitTokens(kWagonSeparators, composition)) {
        SceneNode& placement = createTransformChildNode(&node, layer).node;
        placement.setName("tfm:wagon");
        const auto [wagonNode, wagon] = createWagonNode(&placement, layer);
        wagonNode.setName(name);
        // The wagon is not yet in the list, so the list's size is its index: 0 for the leading
        // wagon, 1 for the next.
        wagon.setup(static_cast<int>(wagons_.size()), name, *this);
        wagons_.push_back(&wagon);
    }
}

// Only the destination, the first word of the run, is looked up here. The whole string is kept for
// enterTrack, because parsing it depends on whether the train is a biohazard, which is not known
// yet.
void Train::init(RailSegment& start, const RailSegment& neighbour, float fraction, std::string_view run)
{
    std::size_t wordEnd = 0;
    startSegment_ = &start;
    cameraSegment_ = &start;
    destination_ = RailNetwork::instance().findSegment(nextToken(" ", run, wordEnd));
    head_ = {&start, start.junctionTo(neighbour)};
    position_ = start.length() * fraction;
    runString_ = run;
}

void Train::update()
{
    if (!onTrack_)
        enterTrack();
    // Everything below reads what this changes, so it must come first.
    move(static_cast<float>(rules_.frameTime()));
    updateWagons();
    updateCameraOffset();
    run_.update();
    updateHudCell();
    announceReady();
    // Once set, this stays set. run_.update() may have finished the train just above, but it still
    // has to stand before it can go.
    removable_ = removable_ || (finished_ && stopped_);
}

void Train::enterTrack()
{
    // This must come before the run is parsed, which asks isBiohazard(), and before the first
    // move, which needs speed, acceleration and margins.
    computeLimits();
    for (Wagon* wagon : wagons_)
        wagon->buildScene();
    lockedSegments_.reserve(kUsualLocks);
    wayAhead_.reserve(kUsualLocks);
    placeWagons();
    run_.parse(runString_);
    onTrack_ = true;
}

// A train is as fast and as strong as its weakest motor, and comes into the level at full speed.
void Train::computeLimits()
{
    // FLT_MAX gives way to the first motor's values, and wagons without a motor leave the limits
    // alone. Motors with forward speeds of 80 and 60 make a train of 60.
    maxForwardSpeed_ = maxBackwardSpeed_ = forwardAcceleration_ = backwardAcceleration_ = FLT_MAX;
    for (const Wagon* wagon : wagons_) {
        const WagonDef& definition = wagon->definition();
        electric_ = electric_ || definition.electric;
        biohazard_ = biohazard_ || definition.biohazard;
        if (!definition.isMotor())
            continue;
        maxForwardSpeed_ = std::min(maxForwardSpeed_, definition.fwSpeed);
        maxBackwardSpeed_ = std::min(maxBackwardSpeed_, definition.bwSpeed);
        forwardAcceleration_ = std::min(forwardAcceleration_, definition.fwAccel);
        backwardAcceleration_ = std::min(backwardAcceleration_, definition.bwAccel);
    }
    speed_ = maxForwardSpeed_;
    // The first look-ahead divides by this before accelerate() has set it, so it must not be left
    // at 0.
    acceleration_ = forwardAcceleration_;

    const WagonDef& last = wagons_.back()->definition();
    frontMargin_ = wagons_.front()->definition().d1 + kSafetyMargin;
    // What the last wagon has behind its rear bogie, plus the safety margin: a d3 of 1200 and a d2
    // of 900 keep 800 clear.
    rearMargin_ = last.d3 - last.d2 + kSafetyMargin;
    setSoundState(SoundState::SpeedUp);
}

void Train::updateWagons()
{
    float offset = 0;
    for (Wagon* wagon : wagons_) {
        // The offset is the sum of d1 and d3 over the wagons in front. With 300 and 1300 for each,
        // the wagons get 0, 1600, 3200 and so on.
        wagon->update(*head_.segment, offset, speed_, drivenForward_ - drivenBackward_);
        offset += wagon->definition().d1 + wagon->definition().d3;
    }
}

// The camera waits at the portal's mouth while the train pulls out under it.
void Train::updateCameraOffset()
{
    // With an entry of 10000 and a front margin of 800, the offset stays 0 until 4200 have been
    // driven, then grows with the train and stops at 2200 after 6400. Backing up does not shrink
    // it, as that counts in drivenBackward_.
    const float offset =
        clampFloat(drivenForward_ - startSegment_->length() * 0.5f + frontMargin_, 0, kLongestCameraOffset);
    if (Transform* transform = wagons_.front()->cameraOffset())
        transform->setMatrix(makeTranslation({0, 0, -offset}));
    // The distance may be negative, which leads into the segments behind the head. If the walk
    // fails, the head's own segment stands in.
    const auto below = walk(position_ - offset);
    cameraSegment_ = below ? below->place.segment : head_.segment;
}

void Train::updateHudCell()
{
    if (hudCellReleased_ || head_.segment == startSegment_)
        return;
    // Set even without a HUD, so this is done once, in the first frame that finds the head outside
    // its entry.
    hudCellReleased_ = true;
    if (rules_.hud)
        rules_.hud->stopCellBlinking(*this);
}

void Train::announceReady()
{
    if (readyChecked_ || head_.segment != startSegment_)
        return;
    // The question is settled once, when the train is heard to brake or comes near the end: in an
    // entry of 9000, beyond 3500. A train that may pass at that moment stays silent, even if it is
    // refused later.
    readyChecked_ =
        soundState_ == SoundState::SlowDown || position_ > startSegment_->length() - kReadyDistance;
    if (readyChecked_ && rules_.hud && !startSegment_->firstForeignJunction()->canPass(*startSegment_, this))
        host().sound().play(askedSound("train_ready"));
}

void Train::toggleDirection()
{
    // Only the wish changes here. accelerate() turns it into a pull the other way, so a moving
    // train first slows down through 0.
    reverseRequest_ = !reverseRequest_;
    if (biohazard_ && !stopped_)
        reverseTime_ = rules_.totalTime();
}

void Train::finish()
{
    // A pending reversal is dropped, so that the train goes on forward out of the level.
    if (reverseRequest_)
        toggleDirection();
    finished_ = true;
    run_.clear();
}

bool Train::reversedRecently() const
{
    return rules_.totalTime() < reverseTime_ + kReversalWarningSeconds;
}

void Train::setLights(float dayFraction, float fog)
{
    for (const Wagon* wagon : wagons_)
        wagon->setLights(dayFraction, fog);
}

SceneNode* Train::iconNode() const
{
    return wagons_.front()->iconNode();
}

SceneNode* Train::cameraNode() const
{
    return wagons_.front()->cameraNode();
}

Vec4 Train::headPosition() const
{
    return rules_.ioDefinitions.isPortal(head_.segment) ? head_.segment->firstForeignJunction()->point()
                                                        : headPoint_;
}

bool Train::isEntryClear() const
{
    const SceneNode* camera = cameraNode();
    // The geometry is searched last, only for a camera that exists and is in the open.
    return camera && isCameraInTheOpen() &&
           !isGeometryInSphere(asPoint(camera->worldMatrix().translation()), kCameraClearance);
}

bool Train::isCameraInTheOpen() const
{
    const auto isHidden = [this](const RailSegment* segment) {
        return segment->isTunnel() || rules_.ioDefinitions.isPortal(segment);
    };
    if (!isHidden(head_.segment) && !isHidden(cameraSegment_))
        return true;
    const bool comingOut = head_.segment == startSegment_ || cameraSegment_ == startSegment_;
    // The one exception for hidden track is the train's own entry. With a length of 10000 and a
    // margin of 800 it holds from 3600 driven, which is 600 before updateCameraOffset starts to
    // hold the camera back.
    return comingOut && startSegment_->length() * 0.5f - frontMargin_ - kCameraLeadIn <= drivenForward_;
}

bool Train::hitTest(const Vec4& centre, float radius) const
{
    return std::ranges::any_of(wagons_, [&](const Wagon* wagon) { return wagon->hitTest(centre, radius); });
}

} // namespace ferrovane
