#pragma once

#include "host/host.h"

#include <vector>

namespace ferrovane {

class FrameClockListener {
public:
    virtual void onClockReset() = 0;
    virtual void onClockTick() = 0;

protected:
    ~FrameClockListener() = default;
};

/// Turns readings of a host clock into a smoothed frame time and its running total, in seconds.
/// It stands still while nobody ticks it, and a long gap counts as one ordinary frame.
class FrameClock {
public:
    explicit FrameClock(const HostClock* source = nullptr);
    virtual ~FrameClock() = default;

    /// Without a source every reading is 0.
    void setTimeSource(const HostClock* source);
    /// Clears the totals, but not the recent samples.
    void reset();
    double totalTime() const { return totalTime_; }
    void tick();
    double frameTime() const { return frameTime_; }
    /// The latest frame's own time, not smoothed; a long gap counts as the frame before it.
    double latestFrameTime() const { return samples_.back(); }
    int frameCount() const { return frameCount_; }
    double frameRate() const { return 1 / frameTime_; }
    /// Averages over that many frames from now on, starting from one sample of `delta`.
    void setSmoothing(int samples, double delta);
    void addListener(FrameClockListener& listener);
    void removeListener(FrameClockListener& listener);

private:
    const HostClock* timeSource_ = nullptr;
    double totalTime_ = 0;
    double frameTime_ = 0;
    int frameCount_ = 0;
    double lastReading_ = 0;
    std::size_t sampleLimit_ = 1;
    std::vector<double> samples_; ///< the oldest first; never empty
    std::vector<FrameClockListener*> listeners_;
};

} // namespace ferrovane
