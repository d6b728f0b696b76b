#pragma once

#include "host/host.h"

#include <algorithm>

namespace ferrovane::engine {

/// The engine's time. It moves only between frames, so a run from a script is the same on every machine.
class Time final : public HostClock, public HostTimer {
public:
    /// A stall or a suspend must not become thousands of particle steps.
    static constexpr double kLongestFrame = 0.25;

    void advance(double seconds)
    {
        frameTime_ = std::clamp(seconds, 0.0, kLongestFrame);
        now_ += frameTime_;
    }

    double now() const override { return now_; }
    float frameTime() const override { return static_cast<float>(frameTime_); }

private:
    double now_ = 0;
    double frameTime_ = 0;
};

} // namespace ferrovane::engine
