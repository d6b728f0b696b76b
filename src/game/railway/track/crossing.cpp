/*
 * Runs a level crossing from lamps and gates that are found by name. initFromNode gathers them
 * once; update then asks in each call whether a watched segment is occupied. A change of that
 * answer starts closing or opening, and later calls work out the gates' pose from the time since
 * gateStart_. One blink clock drives both the blue and the red lamps.
 */
#include "game/railway/track/crossing.h"

#include "base/asked_names.h"
#include "game/core/handles.h"
#include "game/railway/scene_parts.h"
#include "game/railway/track/rail_segment.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr Colour32 kIdleLampColour{221, 221, 221, 255};
constexpr Colour32 kWarningLampColour{255, 0, 0, 255};

// In seconds.
constexpr double kBlinkTime = 0.6;
constexpr double kWarningTime = 1.5;
constexpr double kLoweringTime = 5.5;
constexpr double kLiftingTime = 3.1;

/// -80 degrees about the gate's own Z.
constexpr float kOpenGateAngle = -1.3962634f;

void switchLamps(const std::array<Light*, 2>& lamps, bool on)
{
    for (Light* lamp : lamps)
        switchLamp(lamp, on);
}

} // namespace

void Crossing::Gate::raise(float share) const
{
    // The turn starts from the stored rest matrix, not the current one, so repeated calls do not
    // add up: a share of 0.5 gives -40 degrees each time.
    if (transform)
        transform->setMatrix(makeRotationZ(kOpenGateAngle * share) * rest);
}

void Crossing::initFromNode(SceneNode& node)
{
    blinkStart_ = host().timer().now();
    for (const SceneNode* post : childrenOf(node))
        for (const SceneNode* part : childrenOf(*post))
            adoptPart(*part);
    // This must follow the adopting, which records the rest matrices. Upright gates agree with
    // closed_ starting as false.
    setGates(1);
    sound_ = &createSound(node, layerOf(node), "cross_smph_sound", "crossing");
}

void Crossing::adoptPart(const SceneNode& part)
{
    const auto takeLamp = [&part](std::string_view name, Light*& lamp, Colour32 colour) {
        if (part.name().starts_with(name))
            lamp = adoptLamp(part, colour);
    };
    takeLamp("tr:$ap_bluea", blueLamps_[0], kIdleLampColour);
    takeLamp("tr:$ap_blueb", blueLamps_[1], kIdleLampColour);
    // The last letter picks the pair and the one before it the place in that pair, so redaA and
    // redbA flash together, in turn with redaB and redbB.
    takeLamp("tr:$ap_redaA", redLamps_[0][0], kWarningLampColour);
    takeLamp("tr:$ap_redbA", redLamps_[0][1], kWarningLampColour);
    takeLamp("tr:$ap_redaB", redLamps_[1][0], kWarningLampColour);
    takeLamp("tr:$ap_redbB", redLamps_[1][1], kWarningLampColour);

    const auto takeGate = [&part](std::string_view name, Gate& gate) {
        if (Transform* transform = transformOfNode(&part); transform && part.name().starts_with(name))
            gate = {transform, transform->matrix()};
    };
    takeGate("tr:$ap_gateA", gates_[0]);
    takeGate("tr:$ap_gateB", gates_[1]);
}

void Crossing::update()
{
    if (!sound_)
        return;

    const double now = host().timer().now();
    if (now - blinkStart_ > kBlinkTime) {
        blinkStart_ = now;
        blinkPhase_ = !blinkPhase_;
    }

    const bool occupied = std::ranges::any_of(segments_, &RailSegment::isOccupied);
    if (occupied != closed_) {
        closed_ = occupied;
        return occupied ? startClosing(now) : startOpening(now);
    }

    // Red goes on flashing while the gates lift, though closed_ is false by then; blue returns
    // once they stand upright.
    if (closed_ || gatesMoving_)
        setRedLamps(blinkPhase_, !blinkPhase_);
    else
        switchLamps(blueLamps_, blinkPhase_);
    if (gatesMoving_)
        closed_ ? lowerGates(now) : liftGates(now);
}

void Crossing::startClosing(double now)
{
    // update leaves the blue lamps alone while the crossing is closed, so lit ones would stay lit.
    switchLamps(blueLamps_, false);
    if (hasGate())
        startGates(now, askedSound("trains/gates_down"));
    else
        restartSound(*sound_, askedSound("trains/crossing"), true);
}

void Crossing::startOpening(double now)
{
    if (hasGate())
        return startGates(now, askedSound("trains/gates_up"));
    sound_->stop();
    setRedLamps(false, false);
}

void Crossing::startGates(double now, std::string_view sound)
{
    gatesMoving_ = true;
    gateStart_ = now;
    restartSound(*sound_, sound, false);
}

void Crossing::lowerGates(double now)
{
    // The gates hold still for the first 1.5 seconds. At 4.25 seconds lowering is 2.75 and the
    // share 0.5; from 7 seconds on the share is exactly 0.
    const double lowering = now - gateStart_ - kWarningTime;
    if (lowering <= 0)
        return;
    gatesMoving_ = lowering < kLoweringTime;
    setGates(gatesMoving_ ? static_cast<float>((kLoweringTime - lowering) / kLoweringTime) : 0);
}

void Crossing::liftGates(double now)
{
    const double lifting = now - gateStart_;
    gatesMoving_ = lifting < kLiftingTime;
    setGates(gatesMoving_ ? static_cast<float>(lifting / kLiftingTime) : 1);
    // Once gatesMoving_ is false, update no longer drives the red lamps, so the pair lit last must
    // be put out here.
    if (!gatesMoving_)
        setRedLamps(false, false);
}

void Crossing::setGates(float share) const
{
    for (const Gate& gate : gates_)
        gate.raise(share);
}

void Crossing::setRedLamps(bool first, bool second) const
{
    switchLamps(redLamps_[0], first);
    switchLamps(redLamps_[1], second);
}

} // namespace ferrovane
