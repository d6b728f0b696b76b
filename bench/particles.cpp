/*
 * Times whole engine frames with a steady cloud of smoke in view. Gravity and wind are registered
 * once as global affectors, while each chimney carries its own affectors for size and rotation.
 * The scene first runs in untimed, and then the loop steps one frame per iteration, with the
 * allocations counted around it.
 */
#include "bench/allocations.h"
#include "game/environment/particles/smoke_emitter.h"
#include "support/test_host.h"

#include <benchmark/benchmark.h>

namespace ferrovane {
namespace {

constexpr unsigned kParticlesPerEmitter = 200;

/// The chimney of an engine at full speed.
void addChimney(Vec3 position)
{
    SmokeEmitter& smoke = createSmokeEmitter(nullptr, ObjectLayer::Level);
    smoke.setPlacement(makeRotationX(-kPi / 2) * makeTranslation(position));
    smoke.params = {.devAngle = 20 * kRadiansPerDegree,
                    .size = {90, 20},
                    .resizeSpeed = {80, 30},
                    .rotation = {kPi / 2, kPi / 2},
                    .rotationSpeed = {0, kPi / 4},
                    .velocity = {2000, 500},
                    .mass = {airDensity, 0.1f}};
    smoke.setLiveTime(5);
    smoke.setMaxParticles(kParticlesPerEmitter);
    smoke.addAffector(createResizeAffector(nullptr, ObjectLayer::Level));
    smoke.addAffector(createRotationAffector(nullptr, ObjectLayer::Level));
}

void addGravityAndWind()
{
    auto& pull = createGravityDragAffector(nullptr, ObjectLayer::Level);
    pull.setPlacement(kPointingDown);
    addGlobalAffector(pull);
    auto& wind = createWindAffector(nullptr, ObjectLayer::Level);
    wind.setGusts({400, 200}, {40, 10});
    addGlobalAffector(wind);
}

/// A whole frame of the engine with that many smoke particles in view: one step, sorted and written as quads.
void particlesFrame(benchmark::State& state)
{
    test::TestHost bed;
    bed.framesPerSecond = 1 / double{ParticleEmitter::kStepSeconds} - 0.001; // never short of a step
    bed.addCamera("ob:cam", makeTranslation({0, 500, -10000}));
    // The benchmark library may call this function several times while it settles on an iteration
    // count. Starting from an empty list leaves one gravity and one wind in each run.
    clearGlobalAffectors();
    addGravityAndWind();
    // An argument of 4000 makes 4000 / 200 = 20 chimneys, at x from 0 to 1900.
    for (long i = 0; i < state.range(0) / kParticlesPerEmitter; ++i)
        addChimney({100.0f * static_cast<float>(i), 0, 0});
    bed.run(std::chrono::seconds(10));

    // Taken after the run-in, so setting up the scene does not count. The difference is the total
    // over all iterations, not a figure per frame.
    const std::size_t allocationsBefore = bench::allocationCount();
    for ([[maybe_unused]] auto iteration : state)
        bed.frame();
    const std::size_t allocations = bench::allocationCount() - allocationsBefore;

    int drawn = 0;
    // Emitters whose mesh is not drawn are left out, so the counter shows how much smoke the timed
    // frames really had in view.
    for (const SmokeEmitter* smoke : allObjects<SmokeEmitter>())
        if (meshOfNode(smoke->meshParent()->child(0))->isDrawn())
            drawn += smoke->particles().liveCount();
    state.counters["drawn"] = drawn;
    state.counters["allocations"] = static_cast<double>(allocations);
}

BENCHMARK(particlesFrame)->Name("particles_frame")->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ferrovane
