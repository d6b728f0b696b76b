/*
 * Averages the latest gaps between clock readings into a frame time and adds that average, not the
 * raw gap, to the total. Listeners hear of a tick or a reset after the numbers have changed. They
 * must not add or remove listeners during such a call, because the loop walks the list itself.
 */
#include "game/core/frame_clock.h"

#include <algorithm>
#include <numeric>

namespace ferrovane {
namespace {

constexpr int kDefaultSamples = 10;
constexpr double kDefaultDelta = 0.03;
constexpr double kLongestFrame = 0.5;

} // namespace

FrameClock::FrameClock(const HostClock* source)
{
    setTimeSource(source);
    setSmoothing(kDefaultSamples, kDefaultDelta);
}

void FrameClock::setTimeSource(const HostClock* source)
{
    // Reading the new source at once keeps the first gap from spanning two clocks.
    if (source)
        lastReading_ = source->now();
    timeSource_ = source;
}

void FrameClock::reset()
{
    totalTime_ = 0;
    frameTime_ = 0;
    frameCount_ = 0;
    for (FrameClockListener* listener : listeners_)
        listener->onClockReset();
}

void FrameClock::tick()
{
    const double reading = timeSource_ ? timeSource_->now() : 0;
    const double gap = reading - lastReading_;
    // After a frame of 0.02 a pause of 2 seconds counts as another 0.02.
    const double sample = gap > kLongestFrame ? samples_.back() : gap;
    lastReading_ = reading;

    if (samples_.size() == sampleLimit_)
        samples_.erase(samples_.begin());
    samples_.push_back(sample);

    frameTime_ =
        std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
    totalTime_ += frameTime_;
    ++frameCount_;
    for (FrameClockListener* listener : listeners_)
        listener->onClockTick();
}

void FrameClock::setSmoothing(int samples, double delta)
{
    // At least one sample is kept, so the average never divides by zero and there is always a
    // latest sample.
    sampleLimit_ = std::max(samples, 1);
    samples_.reserve(sampleLimit_);
    samples_.assign(1, delta);
    frameTime_ = delta;
}

void FrameClock::addListener(FrameClockListener& listener)
{
    listeners_.push_back(&listener);
}

void FrameClock::removeListener(FrameClockListener& listener)
{
    std::erase(listeners_, &listener);
}

} // namespace ferrovane
