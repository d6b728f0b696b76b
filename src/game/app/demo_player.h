#pragma once

#include "game/app/demo_script.h"

namespace ferrovane {

class SceneNode;

/// Flies the camera over the scene behind the menus: the script's first sequence, and then one drawn at
/// random after another. Making and destroying it calls no host.
class DemoPlayer {
public:
    void loadDemoScript();
    void resetDemo() { *this = {}; }

    /// From the first instruction of the first sequence.
    void restart() { play(0); }
    /// It must come before the scene is released.
    void forgetCamera() { demoCamera_ = nullptr; }
    /// One frame, which carries out one instruction at most.
    void demoStep(int elapsedMs);

private:
    /// A move or a rotation. It outlasts its sequence.
    struct Motion {
        Vec3 perMs;
        int remainingMs = 0;

        /// This frame's share. A frame that it cannot fill gets nothing.
        Vec3 take(int ms);
    };

    void play(std::size_t sequence);
    void carryOut(const DemoInstruction& instruction);
    void setDemoCamera(Vec3 direction, Vec3 position);
    void setDemoObserver(std::string_view nodeName);
    void applyDemoMotion(int ms);

    std::vector<DemoSequence> sequences_;
    /// Nothing between two sequences.
    std::optional<std::size_t> current_;
    std::size_t next_ = 0;
    double sequenceStart_ = 0;
    const SceneNode* demoCamera_ = nullptr;
    Motion move_;
    /// In radians about X and Y.
    Motion rotation_;
};

} // namespace ferrovane
