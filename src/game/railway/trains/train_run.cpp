/*
 * Turns a run string into a train's tasks, which are stations, a countdown and an exit, then
 * checks them every frame, books points and time, and keeps their icons in a row over the train.
 * The front of targets_ is the next station, kNoCountdown in deadline_ means no countdown, and a
 * null exitSegment_ means no exit to check. The train must know whether it is a biohazard before
 * parse() is called. While driving, it asks mayEnter() which portals are open to it, and that
 * answer changes as stations are done.
 */
#include "game/railway/trains/train_run.h"

#include "base/asked_names.h"
#include "base/text.h"
#include "game/core/log.h"
#include "game/core/module.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/level_hud.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/target.h"
#include "game/railway/trains/train.h"
#include "game/railway/tutorial_events.h"
#include "host/sound.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr int kTargetPoints = 1;
constexpr int kExitPoints = 2;
constexpr ScoreEvent kCountdownExpired{.points = -3, .seconds = -60};
constexpr ScoreEvent kBiohazardStopped{.points = -5, .seconds = -180};
/// In km/h: a biohazard train that only creeps on after a stop is not punished for stopping again.
constexpr float kBiohazardArmingSpeed = 10;

constexpr float kIconScale = 0.6f;
constexpr float kHalfIconSize = 115;
constexpr int kHighestShownCountdown = 99;

/// Lines icons up along an anchor's X axis, from its origin towards -X, each turned to the camera.
class IconRow {
public:
    explicit IconRow(Matrix4 anchor)
    {
        const Matrix4 yaw = cameraYaw(anchor.translation());
        anchor.setTranslation({});
        // With the translation gone, the transpose of a pure rotation is its inverse. It cancels
        // the anchor's own turn and leaves the turn to the camera.
        facing_ = yaw * transposeMatrix4(anchor);
    }

    void add(IconKey key)
    {
        // Half an icon before and half after: from the start at 115 the first icon sits at 0, and
        // the second at -230.
        advance(1);
        place(key, 0);
        advance(1);
    }

    /// Side by side across the view, in the room of two.
    void addPair(IconKey first, IconKey second)
    {
        // As the first entry, a pair is centred at -115 and leaves the offset at -345, just where
        // two single icons would.
        advance(2);
        place(first, -kHalfIconSize);
        place(second, kHalfIconSize);
        advance(2);
    }

private:
    void advance(float halves) { offset_ -= halves * kHalfIconSize; }

    void place(IconKey key, float across) const
    {
        // An icon that is not found is passed over, but its room in the row stays.
        if (Icon* icon = IconManager::instance().find(key)) {
            icon->matrix = facing_;
            icon->matrix.setTranslation(facing_.xAxis() * across + Vec3{offset_, 0, 0});
        }
    }

    Matrix4 facing_;
    float offset_ = kHalfIconSize;
};

} // namespace

// A biohazard train must not stop, and so has neither stations nor a countdown.
void TrainRun::parse(std::string_view run)
{
    for (const std::string_view word : splitTokens(" ", run)) {
        // Words without a marker are tested first, so a biohazard train still gets its exit while
        // its stations and countdown are skipped. If there are several such words, the last one
        // counts.
        if (!word.starts_with(kTargetMarker) && !word.starts_with(kCountdownMarker))
            setExit(RailNetwork::instance().findSegment(word));
        else if (train_.isBiohazard())
            continue;
        else if (word.starts_with(kTargetMarker))
            addTarget(word);
        else
            setCountdown(parseLeadingInt(word.substr(kCountdownMarker.size())));
    }
    if (train_.isBiohazard())
        createIcon(iconKey(kBiohazardIcon), IconType::Biohazard);
    layoutIcons();
}

void TrainRun::addTarget(std::string_view name)
{
    Target* target = rules_.targets.find(name);
    if (!target) {
        logMessage(LogKind::DataError, "The run's unknown target '%s' is skipped!",
                   std::string(name).c_str());
        return;
    }
    // The key comes from the length of the list, so the third station gets kFirstTargetIcon + 2.
    // Keys are distinct as long as all stations are added before the first is done. Each stop
    // keeps its key, because its index shifts when those before it are erased.
    const IconKey key = iconKey(kFirstTargetIcon + targets_.size());
    createIcon(key, IconType::Target, target->colour());
    targets_.push_back({target, key});
}

void TrainRun::setCountdown(int seconds)
{
    // Clears the icons of a countdown that still runs, so a new one can replace it. With
    // kNoCountdown this is all that happens.
    endCountdown();
    if (seconds == kNoCountdown)
        return;
    // Both digits start as a nine, and layoutIcons() puts in the real ones.
    createIcon(iconKey(kTensIcon), IconType::Nine);
    createIcon(iconKey(kUnitsIcon), IconType::Nine);
    // The deadline is a length in seconds, counted from countdownStart_, and not a point in time.
    deadline_ = remaining_ = seconds;
    countdownStart_ = static_cast<float>(rules_.totalTime());
}

void TrainRun::endCountdown()
{
    removeIcon(kTensIcon);
    removeIcon(kUnitsIcon);
    deadline_ = remaining_ = kNoCountdown;
}

void TrainRun::setExit(const RailSegment* segment)
{
    // Null takes the exit and its icon away, but exitColour_ keeps its last value.
    exitSegment_ = segment;
    removeIcon(kExitIcon);
    if (!segment)
        return;
    exitColour_ = rules_.ioDefinitions.exitColour(segment);
    createIcon(iconKey(kExitIcon), IconType::Exit, exitColour_);
}

void TrainRun::update()
{
    if (deadline_ != kNoCountdown)
        updateCountdown();
    // Stations come before the exit, so that checkExit() sees the list as this frame leaves it.
    // The exit comes last of the checks because it can finish the train, which clears the run.
    checkTarget();
    if (train_.isBiohazard())
        checkBiohazard();
    if (exitSegment_)
        checkExit();
    layoutIcons();
}

void TrainRun::clear()
{
    setExit(nullptr);
    endCountdown();
    removeIcon(kBiohazardIcon);
    for (const Stop& stop : targets_)
        IconManager::instance().removeIcon(stop.icon);
    targets_.clear();
}

void TrainRun::updateCountdown()
{
    // Whole seconds are counted: 30 seconds with 4.7 gone leave 26. Zero is shown for a full
    // second, and the countdown expires when 31 seconds have passed.
    remaining_ = truncateToInt(deadline_ - std::trunc(rules_.totalTime() - countdownStart_));
    if (remaining_ < 0)
        onCountdownExpired();
    else if (!showsTens())
        removeIcon(kTensIcon);
}

// Only the next station counts.
void TrainRun::checkTarget()
{
    if (train_.isStopped() && firstTarget() && firstTarget()->hasSegment(train_.position().segment))
        onTargetDone();
}

void TrainRun::checkBiohazard()
{
    if (!train_.isStopped()) {
        // Armed above 10 km/h and disarmed by the penalty, so one stop is booked once, however
        // long it lasts. Stops in the entry do not count, nor do those after clear() has removed
        // the exit.
        biohazardArmed_ = biohazardArmed_ || std::abs(train_.speed()) > kBiohazardArmingSpeed;
    } else if (biohazardArmed_ && exitSegment_ && train_.position().segment != train_.startSegment()) {
        playSound(askedSound("biohazard"));
        rules_.book(kBiohazardStopped);
        biohazardArmed_ = false;
    }
}

// A train leaves head first: it is out when it faces the dead end of its exit.
void TrainRun::checkExit()
{
    const auto [segment, ahead] = train_.position();
    // In a new free run any portal will do as a way out, whatever stations are left. Otherwise it
    // must be the train's own exit, with no station left.
    if (rules_.spawnMode == SpawnMode::NewFreeRun) {
        if (ahead->isDeadEnd() && rules_.ioDefinitions.isPortal(segment))
            onExitDone();
    } else if (segment == exitSegment_ && targets_.empty()) {
        if (ahead->isDeadEnd())
            onExitDone();
        else
            notifyTutorial({TutorialEvent::WrongDirectionOut, &train_});
    }
}

void TrainRun::onCountdownExpired()
{
    // A train whose head has reached its destination in time is spared the penalty, and its
    // countdown just ends.
    if (train_.position().segment != train_.destination()) {
        rules_.book(kCountdownExpired);
        playTaskSound(askedSound("timeout_done"));
    }
    // Without a deadline, update() no longer looks at the countdown, so the penalty is booked
    // once.
    endCountdown();
}

void TrainRun::onTargetDone()
{
    playTaskSound(askedSound("target_done"));
    rules_.addPoints(kTargetPoints);
    rules_.addTimeBonus(LevelRules::kTargetBonus);
    targets_.front().target->announce();
    IconManager::instance().removeIcon(targets_.front().icon);
    // Erased last, as the lines above still use the front entry. The next station then moves up.
    targets_.erase(targets_.begin());
    notifyTutorial({TutorialEvent::TrainInStation, &train_});
}

void TrainRun::onExitDone()
{
    playSound(askedSound("exit_done"));
    // This clears the run, exitSegment_ included, so update() does not come back here in the next
    // frame and book the exit twice.
    train_.finish();
    notifyTutorial({TutorialEvent::TrainOut, &train_});
    if (rules_.hud)
        rules_.hud->removeTrainFromTable(train_);
    rules_.addPoints(kExitPoints);
    rules_.addTimeBonus(LevelRules::kExitBonus);
}

// A train drives out of its own entry, and forwards into its own exit once its stations are done.
bool TrainRun::mayEnter(const RailSegment& segment) const
{
    const IoDefinitions& portals = rules_.ioDefinitions;
    if (!portals.isPortal(&segment))
        return true;
    // The entry stays open until the whole train has been out of it. Speed 0 is accepted here, but
    // backing up is not.
    if (&segment == train_.startSegment() && portals.isEntry(&segment) && train_.speed() >= 0 &&
        !train_.hasLeftStart())
        return true;
    // From here on a standing train is refused too: an exit takes only one that moves forward.
    if (train_.speed() <= 0)
        return false;
    // While a station is left, even the train's own exit is refused, and the train brakes before
    // it.
    return rules_.spawnMode == SpawnMode::NewFreeRun ||
           (&segment == train_.destination() && portals.isExit(&segment) && targets_.empty());
}

void TrainRun::playSound(std::string_view name) const
{
    if (rules_.hud)
        host().sound().play(name);
}

/// New free run shows no tasks, and so keeps quiet about them.
void TrainRun::playTaskSound(std::string_view name) const
{
    if (rules_.spawnMode != SpawnMode::NewFreeRun)
        playSound(name);
}

void TrainRun::createIcon(IconKey key, IconType type, Colour32 colour) const
{
    if (SceneNode* anchor = train_.iconNode())
        IconManager::instance().createIcon(type, key, colour, *anchor, {},
                                           {.scale = kIconScale, .onTrain = true});
}

void TrainRun::layoutIcons() const
{
    if (!train_.iconNode())
        return;
    IconRow row(train_.iconNode()->worldMatrix());
    for (const Stop& stop : targets_)
        row.add(stop.icon);

    if (deadline_ != kNoCountdown) {
        // With 125 seconds left the display shows 99, as there are only two digits. Each digit is
        // cast straight to an IconType, so the values 0 to 9 of that type must remain the digits.
        const int shown = std::clamp(remaining_, 0, kHighestShownCountdown);
        IconManager::instance().changeIconType(iconKey(kTensIcon), static_cast<IconType>(shown / 10));
        IconManager::instance().changeIconType(iconKey(kUnitsIcon), static_cast<IconType>(shown % 10));
        // Two digits stand side by side as one entry of the row; a single digit takes the room of
        // one icon.
        if (showsTens())
            row.addPair(iconKey(kTensIcon), iconKey(kUnitsIcon));
        else
            row.add(iconKey(kUnitsIcon));
    }

    if (exitSegment_)
        row.add(iconKey(kExitIcon));
    if (train_.isBiohazard())
        row.add(iconKey(kBiohazardIcon));
}

} // namespace ferrovane
