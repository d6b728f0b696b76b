/*
 * Checks frame timing against a clock moved by hand, so that results do not depend on real time,
 * and checks that a listener is told of resets and ticks until it is removed.
 */
#include "game/core/frame_clock.h"

#include <gtest/gtest.h>

namespace ferrovane {
namespace {

struct HandClock final : HostClock {
    double reading = 100;
    double now() const override { return reading; }
};

struct Counter final : FrameClockListener {
    int resets = 0;
    int ticks = 0;
    void onClockReset() override { ++resets; }
    void onClockTick() override { ++ticks; }
};

TEST(FrameClock, AveragesTenFramesAndCountsALongGapAsOne)
{
    HandClock source;
    FrameClock clock(&source);
    const auto tickAfter = [&](double seconds) {
        source.reading += seconds;
        clock.tick();
    };

    tickAfter(0.02);
    // The mean starts from one assumed frame of 0.03 s: (0.03 + 0.02) / 2 = 0.025 now, (0.03 + 9 *
    // 0.02) / 10 = 0.021 after nine frames, and 0.02 once the tenth pushes the 0.03 out.
    EXPECT_NEAR(clock.frameTime(), 0.025, 1e-9);
    for (int frame = 2; frame <= 9; ++frame)
        tickAfter(0.02);
    EXPECT_NEAR(clock.frameTime(), 0.021, 1e-9);
    tickAfter(0.02);
    EXPECT_NEAR(clock.frameRate(), 50, 1e-6);

    clock.reset();
    tickAfter(60);
    tickAfter(0.12);
    // The two gaps last 60.12 s together but add just 0.05 s, while both count as frames.
    EXPECT_NEAR(clock.totalTime(), 0.02 + 0.03, 1e-9);
    EXPECT_EQ(clock.frameCount(), 2);

    clock.setSmoothing(0, 1);
    tickAfter(0.25);
    EXPECT_NEAR(clock.frameTime(), 0.25, 1e-9);
}

TEST(FrameClock, TellsItsListenersUntilTheyLeave)
{
    FrameClock clock;
    Counter counter;
    clock.addListener(counter);
    clock.reset();
    clock.tick();
    clock.removeListener(counter);
    clock.tick();

    EXPECT_EQ(counter.resets, 1);
    EXPECT_EQ(counter.ticks, 1);
}

} // namespace
} // namespace ferrovane
