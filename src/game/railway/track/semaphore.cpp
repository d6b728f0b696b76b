/*
 * Turns the flag open_ into lamps, sound and the position of an arm. init looks up the parts that
 * its kind needs and shows the first state. After that toggle changes lamps and sound at once,
 * while the arm catches up frame by frame in update.
 */
#include "game/railway/track/semaphore.h"

#include "base/asked_names.h"
#include "game/core/handles.h"
#include "game/railway/scene_parts.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr Colour32 kRedLamp{255, 0, 0, 255};
constexpr Colour32 kGreenLamp{0, 255, 0, 255};
/// 210 degrees about X: the arm's turn in its node when the signal is open.
constexpr float kOpenArmRotation = 3.6651917f;
/// In radians a second.
constexpr float kArmSpeed = 2;

} // namespace

// A later lamp of a colour replaces an earlier one, until the head has a lamp of each.
void Semaphore::init(SceneNode& node, SemaphoreKind kind)
{
    kind_ = kind;
    if (kind == SemaphoreKind::Light) {
        for (const SceneNode* child : childrenOf(node)) {
            if (child->name().starts_with("tr:$ap_red"))
                redLamp_ = lightOfNode(child->child(0));
            else if (child->name().starts_with("tr:$ap_green"))
                greenLamp_ = lightOfNode(child->child(0));
            if (redLamp_ && greenLamp_)
                break;
        }
        makeLamp(redLamp_, kRedLamp);
        makeLamp(greenLamp_, kGreenLamp);
    } else if (kind == SemaphoreKind::Arm) {
        arm_ = transformOfNode(&node);
        sound_ = &createSound(node, layerOf(*this), "mech.semaphore_sound", "semaphore");
    }
    // Comes after the lookup, so an arm signal already restarts its sound here.
    showState();
}

void Semaphore::update()
{
    if (kind_ != SemaphoreKind::Arm || !arm_)
        return;
    const float swing = kArmSpeed * host().timer().frameTime();
    // Zero is open and kClosedArmAngle is closed; the full swing takes about 0.52 seconds. The
    // clamp lands exactly on the limit, so the equality test below ends the work for an arm at
    // rest.
    const float angle = clampFloat(open_ ? armAngle_ - swing : armAngle_ + swing, 0, kClosedArmAngle);
    if (angle == armAngle_)
        return;

    armAngle_ = angle;
    Matrix4 matrix = makeRotationX(angle + kOpenArmRotation);
    // The new matrix is a bare rotation, so the arm's position has to be carried over.
    matrix.setTranslation(arm_->matrix().translation());
    arm_->setMatrix(matrix);
}

bool Semaphore::guards(const RailSegment* segment) const
{
    return std::ranges::find(guarded_, segment) != guarded_.end();
}

void Semaphore::toggle()
{
    open_ = !open_;
    showState();
}

void Semaphore::setOpen(bool open)
{
    // Setting the present state again must not restart the sound.
    if (open != open_)
        toggle();
}

void Semaphore::showState()
{
    switchLamp(greenLamp_, open_);
    switchLamp(redLamp_, !open_);
    if (sound_)
        restartSound(*sound_, open_ ? askedSound("trains/semaphore_up") : askedSound("trains/semaphore_down"),
                     false);
}

} // namespace ferrovane
