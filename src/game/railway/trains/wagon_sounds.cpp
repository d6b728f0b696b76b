/*
 * Keeps one wagon's sounds in step with its train's state. build() creates the sources that the
 * definition calls for and must come before update(), which compares the state last given to
 * setState() with the one saved by the update before. A difference between the two sets off the
 * stopping horn and the choice of a new motor clip, so the saved state and speed are written at
 * the very end. A motor, horn or rolling source that was not created stays null, and is checked
 * for before use.
 */
#include "game/railway/trains/wagon_sounds.h"

#include "game/railway/scene_parts.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/trains/wagon_def.h"

#include <algorithm>
#include <utility>

namespace ferrovane {
namespace {

/// One rail joint every 300 m.
constexpr float kJointsPerCm = 3.3333334e-05f;
/// The rolling noise is at its loudest from 20 km/h on.
constexpr float kLoudnessPerKmh = 0.05f;
constexpr float kLeastLoudness = 0.2f;
constexpr int kLoudestRolling = -500;

void playUnlessPlaying(SoundSource* sound, bool loop)
{
    if (sound && !sound->isPlaying())
        sound->play(loop);
}

void stopIfPlaying(SoundSource* sound)
{
    if (sound && sound->isPlaying())
        sound->stop();
}

int rollingVolume(float speed)
{
    // Without this case a standing wagon would still be heard at the least loudness.
    if (speed == 0)
        return SoundSource::kSilent;
    const float loudness = clampFloat(std::abs(speed) * kLoudnessPerKmh, kLeastLoudness, 1);
    // At 10 km/h the loudness is 0.5, so half of kSilent goes in. At 20 km/h it is 1, which gives
    // 0 and is cut to -500. Below 4 km/h the loudness stays at 0.2.
    return std::min(truncateToInt((1 - loudness) * SoundSource::kSilent), kLoudestRolling);
}

void applySoundEnvironment(SoundSource& sound, int environment)
{
    constexpr std::pair<int, std::string_view> kEffects[] = {{2, "waves_reverb"}, {3, "echo"}, {4, "chorus"}};
    // The old effects are cleared first, so an environment that is not in the table leaves the
    // sound with none.
    sound.beginEffects();
    sound.clearEffects();
    for (const auto& [number, effect] : kEffects)
        if (number == environment)
            sound.setEffect(effect);
    sound.applyEffects(true);
}

const std::string& motorClip(const WagonDef& definition, SoundState state)
{
    switch (state) {
    case SoundState::SpeedUp:
        return definition.sndSpeedup;
    case SoundState::SlowDown:
        return definition.sndSlowdown;
    case SoundState::Go:
        return definition.sndGo;
    default:
        return definition.sndIdle;
    }
}

} // namespace

void WagonSounds::build(const WagonDef& definition, SceneNode& wagonNode, ObjectLayer layer)
{
    // Only the address is kept, and the motor clips are looked up through it later, so the
    // definition must outlive this object.
    definition_ = &definition;
    const auto create = [&](std::string_view name) { return &createSound(wagonNode, layer, name, name); };
    if (!definition.isMotor())
        rolling_ = create("train_sound");
    if (definition.isMotor() && !definition.sndIdle.empty())
        motor_ = create("wagon_motor_sound");
    if (definition.isMotor() && !definition.sndHorn.empty()) {
        horn_ = create("train_horn");
        horn_->setFile(definition.sndHorn);
    }
    SoundSource& front = createSound(wagonNode, layer, "wagon_tie_sound", "wagon_tie_sound1");
    SoundSource& rear = createSound(wagonNode, layer, "wagon_tie_sound", "wagon_tie_sound2");
    joints_ = {{{&rear, definition.d2}, {&front, definition.d1}}};
}

void WagonSounds::update(const RailSegment& segment, float speed, float travelled)
{
    if (state_ == SoundState::Idle)
        fallSilent();
    if (std::exchange(hornRequest_, false))
        playUnlessPlaying(horn_, false);
    if (state_ != SoundState::Idle)
        clickRailJoints(travelled);
    if (rolling_)
        updateRolling(segment, speed);
    if (motor_) {
        if (state_ != previousState_ || motorPending_)
            switchMotorClip();
        if (!motor_->isPlaying())
            loopMotorClip();
    }
    previousState_ = state_;
    previousSpeed_ = speed;
}

void WagonSounds::fallSilent() const
{
    // The horn below depends on previousState_ still holding the last update's state. Both states
    // start as Idle, so a wagon that has never moved does not sound it.
    stopIfPlaying(rolling_);
    for (const RailJoint& joint : joints_)
        stopIfPlaying(joint.sound);
    // A train that comes to a stop sounds its horn once.
    if (state_ != previousState_)
        playUnlessPlaying(horn_, false);
}

void WagonSounds::clickRailJoints(float travelled)
{
    for (RailJoint& joint : joints_) {
        // With an offset of 500 cm, a distance of 65000 cm gives 2.15 and counts 2; the next click
        // comes at 90500 cm, where the count turns 3. Any change of the count clicks, so a wagon
        // running backwards is heard too.
        const int count = truncateToInt((travelled - joint.offset) * kJointsPerCm);
        if (std::exchange(joint.count, count) != count)
            playUnlessPlaying(joint.sound, false);
    }
}

void WagonSounds::updateRolling(const RailSegment& segment, float speed)
{
    // Only the addresses are compared. lastSegment_ starts as null, so the first update sets the
    // effects.
    if (std::exchange(lastSegment_, &segment) != &segment) {
        playUnlessPlaying(rolling_, true);
        applySoundEnvironment(*rolling_, segment.soundEnvironment());
    }
    if (state_ == SoundState::Idle)
        return stopIfPlaying(rolling_);

    if (speed != previousSpeed_)
        rolling_->setVolume(rollingVolume(speed));
    else if (!rolling_->isPlaying())
        rolling_->setVolume(SoundSource::kSilent);
    playUnlessPlaying(rolling_, true);
}

// A change of speed is heard at once; a steady sound waits for the clip before it to end.
void WagonSounds::switchMotorClip()
{
    const bool steady = state_ == SoundState::Idle || state_ == SoundState::Go;
    // A clip for a change of speed never waits. A steady one leaves this set while another clip
    // plays, and update() then calls here again until the source is free.
    motorPending_ = steady && motor_->isPlaying();
    if (const std::string& clip = motorClip(*definition_, state_); !motorPending_ && !clip.empty())
        restartSound(*motor_, clip, steady);
}

// Speeding up runs into the running sound, and slowing down into the idling.
void WagonSounds::loopMotorClip() const
{
    motor_->stop();
    if (state_ == SoundState::SpeedUp)
        motor_->setFile(definition_->sndGo);
    else if (state_ == SoundState::SlowDown)
        motor_->setFile(definition_->sndIdle);
    motor_->play(true);
}

} // namespace ferrovane
