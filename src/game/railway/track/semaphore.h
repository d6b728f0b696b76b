#pragma once

#include "host/module.h"
#include "host/scene.h"

#include <vector>

namespace ferrovane {

class RailSegment;

enum class SemaphoreKind { None = 0, Light = 1, Arm = 2 };

/// A signal. While it is closed, no train leaves a guarded segment through the junctions that it stands at.
class Semaphore final : public ModuleObject {
public:
    static constexpr ClassId kClassId = ClassId::Semaphore;

    /// Takes the lamps below the node, or the node itself as the arm. It works without them too.
    void init(SceneNode& node, SemaphoreKind kind);
    /// Swings the arm.
    void update();

    void addGuardedSegment(const RailSegment& segment) { guarded_.push_back(&segment); }
    bool guards(const RailSegment* segment) const;

    void toggle();
    void setOpen(bool open);
    bool isOpen() const { return open_; }

    /// Whether a train has counted on it in this frame: the player may then not change it.
    bool wasPassed() const { return passed_; }
    void setPassed(bool passed) { passed_ = passed; }

private:
    static constexpr float kClosedArmAngle = 1.0471976f;

    void showState();

    SemaphoreKind kind_ = SemaphoreKind::None;
    bool open_ = true;
    bool passed_ = false;
    Transform* arm_ = nullptr;
    float armAngle_ = kClosedArmAngle;
    Light* redLamp_ = nullptr;
    Light* greenLamp_ = nullptr;
    SoundSource* sound_ = nullptr;
    std::vector<const RailSegment*> guarded_;
};

} // namespace ferrovane
