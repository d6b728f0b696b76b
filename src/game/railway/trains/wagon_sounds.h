#pragma once

#include "game/railway/trains/sound_state.h"
#include "host/scene.h"

#include <array>

namespace ferrovane {

class RailSegment;
struct WagonDef;

/// A wagon's motor and horn, or its rolling noise, and the clicks of its wheels on the rail joints.
class WagonSounds {
public:
    void build(const WagonDef& definition, SceneNode& wagonNode, ObjectLayer layer);
    void setState(SoundState state) { state_ = state; }
    void requestHorn() { hornRequest_ = true; }
    /// The segment is the one under the train's head; `travelled` is this wagon's own distance.
    void update(const RailSegment& segment, float speed, float travelled);

private:
    struct RailJoint {
        SoundSource* sound = nullptr;
        float offset = 0;
        int count = 0;
    };

    void fallSilent() const;
    void clickRailJoints(float travelled);
    void updateRolling(const RailSegment& segment, float speed);
    void switchMotorClip();
    void loopMotorClip() const;

    const WagonDef* definition_ = nullptr;
    SoundSource* motor_ = nullptr;
    SoundSource* horn_ = nullptr;
    SoundSource* rolling_ = nullptr;
    /// The rear bogie's first: it is counted first.
    std::array<RailJoint, 2> joints_;
    SoundState state_ = SoundState::Idle;
    SoundState previousState_ = SoundState::Idle;
    float previousSpeed_ = 0;
    const RailSegment* lastSegment_ = nullptr;
    bool hornRequest_ = false;
    /// A looped clip waits for the one that is playing to end.
    bool motorPending_ = false;
};

} // namespace ferrovane
