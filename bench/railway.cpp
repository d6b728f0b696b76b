/*
 * Times two things on the same synthetic track: the level's update with trains running, and the
 * building of the track network. The track consists of separate rings whose segments are named by
 * number, and those names tie rails, signals, trains and the level definition together. Both
 * benchmarks therefore go through segmentName and addRing, and the names must match exactly.
 */
#include "bench/allocations.h"
#include "game/railway/level/level.h"
#include "support/layout.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace ferrovane::bench {
namespace {

constexpr int kTrainsPerRing = 12;
constexpr int kSegmentsPerRing = 200;
/// Which makes each segment 50 m long.
constexpr float kRingRadius = 1592;

/// Every tenth segment is a switch with a siding, and a signal stands before it.
std::string segmentName(int ring, int index)
{
    // The index wraps, so 200 names segment 0 again. Ring 1 at index 5 gives 10205 and thus
    // "vyh10205_pth1"; steps of 200 keep the numbers of two rings apart.
    const std::string number = std::to_string(10000 + ring * kSegmentsPerRing + index % kSegmentsPerRing);
    return index % 10 == 5 ? "vyh" + number + "_pth1" : "rail" + number;
}

void addRing(test::Layout& yard, int ring)
{
    const auto place = [ring](int index, float radius) {
        // Wrapping before the angle is computed makes the last segment end on exactly the first
        // one's starting point, with no rounding gap.
        const float angle = 2 * kPi * static_cast<float>(index % kSegmentsPerRing) / kSegmentsPerRing;
        return Vec2{static_cast<float>(ring) * 3300 + radius * std::cos(angle), radius * std::sin(angle)};
    };
    // The first switch is at index 5, so i - 1 below never goes negative.
    for (int i = 0; i < kSegmentsPerRing; ++i) {
        std::string name = segmentName(ring, i);
        yard.addRail(name, place(i, kRingRadius), place(i + 1, kRingRadius));
        if (name.starts_with("vyh")) {
            yard.addSignal("sem" + name + "|" + segmentName(ring, i - 1) + "|" + name);
            // Turns "_pth1" into "_pth2", the siding's name. The signal above needs the unchanged
            // name, so it has to be added first. Both branches start at the same point, and the
            // siding ends 5 m further out.
            name.back() = '2';
            yard.addRail(name, place(i, kRingRadius), place(i + 1, kRingRadius + 5));
        }
    }
}

/// The level's frame with that many trains of six wagons, all at full speed with their icons above them.
void railwayFrame(benchmark::State& state)
{
    const int rings = static_cast<int>(state.range(0)) / kTrainsPerRing;
    test::Layout yard;
    std::string definition = "[target_defs]\ntg1 " + segmentName(0, 0) + "\n[io_defs]\n";
    for (int ring = 0; ring < rings; ++ring) {
        addRing(yard, ring);
        const std::string exit = "railOut" + std::to_string(ring);
        // The exit lines start at y = 2000, clear of the rings, which reach 1597 at most.
        yard.addLine({0, 2000 + 10.0f * static_cast<float>(ring)}, {{exit + "Approach", 100}, {exit, 100}});
        definition += exit + " o\n";
    }
    yard.load(definition);
    // Trains stand 16 segments apart: the twelfth starts at 176, which leaves 24 segments to the
    // first one.
    for (int ring = 0; ring < rings; ++ring)
        for (int i = 0; i < kTrainsPerRing; ++i)
            yard.network.spawnTrain(segmentName(ring, 16 * i), "diesel coach coach coach coach coach",
                                    segmentName(ring, 16 * i + 1), 0.5f, "railOut0 tg1 tm1000000");
    yard.run(std::chrono::seconds(30));

    const std::size_t allocationsBefore = allocationCount();
    // Only the clock and the level's update run here, without the rest of an engine frame.
    for (auto _ : state) {
        yard.engine.timer().advance(engine::Engine::kFrameTime);
        updateLevel();
    }
    const std::size_t allocations = allocationCount() - allocationsBefore;

    state.counters["allocations"] = static_cast<double>(allocations);
    // A count below the benchmark's argument means that some trains stood still at the end.
    state.counters["moving"] = static_cast<double>(
        std::ranges::count_if(yard.network.trains(), [](const Train* train) { return train->speed() > 0; }));
}

/// The whole track graph of that many segments and a switch for every ten: the linking and all around it.
void linkTrack(benchmark::State& state)
{
    test::Layout yard;
    for (auto _ : state) {
        // Clearing the yard and laying the rails stay outside the timing, so only build() is
        // measured, each time on fresh track.
        state.PauseTiming();
        yard.startOver();
        for (int ring = 0; ring < state.range(0) / kSegmentsPerRing; ++ring)
            addRing(yard, ring);
        state.ResumeTiming();
        yard.network.build();
    }
    state.counters["junctions"] = static_cast<double>(yard.network.junctions().size());
}

BENCHMARK(railwayFrame)->Name("railway_frame")->Arg(12)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(linkTrack)->Name("link_track")->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ferrovane::bench
