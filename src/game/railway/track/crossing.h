#pragma once

#include "host/module.h"
#include "host/scene.h"

#include <array>
#include <vector>

namespace ferrovane {

class RailSegment;

/// A level crossing: scenery that flashes, rings and lowers its gates for a train, and never stops one.
class Crossing final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Crossing;

    void addSegment(const RailSegment& segment) { segments_.push_back(&segment); }
    /// Finds the lamps and gates two levels below the node. Until then the crossing does nothing.
    void initFromNode(SceneNode& node);
    void update();

private:
    using LampPair = std::array<Light*, 2>;

    struct Gate {
        Transform* transform = nullptr;
        /// Its matrix in the package, where it is lowered.
        Matrix4 rest;

        /// From 0, lowered, to 1, upright.
        void raise(float share) const;
    };

    void adoptPart(const SceneNode& part);
    bool hasGate() const { return gates_[0].transform || gates_[1].transform; }
    void startClosing(double now);
    void startOpening(double now);
    void startGates(double now, std::string_view sound);
    void lowerGates(double now);
    void liftGates(double now);
    void setGates(float share) const;
    void setRedLamps(bool first, bool second) const;

    std::vector<const RailSegment*> segments_;
    SoundSource* sound_ = nullptr;
    LampPair blueLamps_{};
    /// The two pairs flash in turn.
    std::array<LampPair, 2> redLamps_{};
    std::array<Gate, 2> gates_;
    double blinkStart_ = 0;
    double gateStart_ = 0;
    bool blinkPhase_ = false;
    bool closed_ = false;
    bool gatesMoving_ = false;
};

} // namespace ferrovane
