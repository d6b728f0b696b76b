#include "engine/video/offscreen_device.h"
#include "game/railway/level/level.h"
#include "game/screens/game_menu_screen.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_select_screen.h"
#include "game/screens/main_menu_screen.h"
#include "game/screens/play_menu_screen.h"
#include "support/game_host.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace ferrovane::bench {
namespace {

/// The whole game at 1024 x 768, some way into a round on the largest level, at its opening view.
class LargestLevel : public test::GameHost {
public:
    explicit LargestLevel(QualityPreset preset)
    {
        unloadLevel(); // the railway may still go by the clock of an earlier benchmark's host
        data.linkStarterData();
        start();
        engine.execute("wnd_resize 1024 768 32 false");
        app().quality().applyQualitySettings(preset, app().quality().recordOf(preset));
        LevelRecord& level = *app().levels().findLevelByPackage("level003.pkg");
        level.enabled = true;
        app().settings().setSettingInt("SELECTED_LEVEL",
                                       static_cast<int>(&level - app().levels().recordAt(0)));

        await<MainMenuScreen>();
        click("IDR_START_GAME");
        await<PlayMenuScreen>();
        click("IDR_FREE_RUN");
        await<LevelSelectScreen>();
        click("IDR_START");
        await<GameScreen>();
        run(std::chrono::seconds(40));
    }

    engine::OffscreenDevice device{engine};
};

/// One frame of the game, drawn and read back. Its CPU time is that of all the rasteriser's threads.
void renderFrame(benchmark::State& state, QualityPreset preset)
{
    LargestLevel game(preset);
    game.device.capture(); // compiles the shaders and uploads the level
    for ([[maybe_unused]] auto iteration : state) {
        game.frame();
        benchmark::DoNotOptimize(game.device.capture());
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["fps"] = {1, benchmark::Counter::kIsIterationInvariantRate};
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void timeFrames(benchmark::internal::Benchmark* frames)
{
    frames->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(120);
}

/// One frame of the game on the high preset, without a picture.
void headlessFrame(benchmark::State& state)
{
    LargestLevel game(QualityPreset::High);
    for ([[maybe_unused]] auto iteration : state)
        game.frame();
    state.counters["game_seconds"] = {1 / game.framesPerSecond,
                                      benchmark::Counter::kIsIterationInvariantRate};
}

/// All frames from the click on "Restart" to a second into the new round: the old level goes, and all is
/// loaded.
void restartLevel(benchmark::State& state)
{
    LargestLevel game(QualityPreset::High);
    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        game.play("key escape");
        game.await<GameMenuScreen>();
        state.ResumeTiming();
        game.click("IDR_RESTART");
        game.await<GameScreen>();
    }
}

/// At points all over the picture.
void pick(benchmark::State& state)
{
    constexpr int kSide = 64;
    LargestLevel game(QualityPreset::Medium);
    const auto share = [](int step) { return (static_cast<float>(step % kSide) + 0.5f) / kSide; };
    int step = 0;
    double hits = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const PickResult result =
            game.engine.pick(DisplayLayer::World, {share(step), share(step / kSide), 1});
        hits += result.list->count();
        result.list->release();
        ++step;
    }
    state.counters["hits"] = {hits, benchmark::Counter::kAvgIterations};
}

BENCHMARK_CAPTURE(renderFrame, , QualityPreset::Medium)->Name("render_frame/medium")->Apply(timeFrames);
BENCHMARK_CAPTURE(renderFrame, , QualityPreset::High)->Name("render_frame/high")->Apply(timeFrames);
BENCHMARK(headlessFrame)->Name("headless_frame")->Unit(benchmark::kMicrosecond)->Iterations(10 * 60 * 60);
BENCHMARK(restartLevel)->Name("load_level")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(pick)->Unit(benchmark::kMicrosecond)->Iterations(10 * 64 * 64);

} // namespace
} // namespace ferrovane::bench
