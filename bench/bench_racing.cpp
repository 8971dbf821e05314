// Headless frame cost of the shipped racing scene with its eight cars: the top level chosen
// and the race started through the scene's buttons, the opponents lapping and the player's
// car standing on the grid, one 1/60 s frame per iteration (target: median <= 0.25 ms on
// one core). The per-frame median is reported as `median_ms`, beside the mean.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FrameTimes.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsService.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRacingScene = 4;

bool press(engine::Runtime& runtime, const std::string& path) {
    engine::Object* button = runtime.scene()->findPath(path);
    return button && engine::callOperation(*button, "Button", "press", nullptr);
}

void BM_RacingFrame8Cars(benchmark::State& state) {
    static const bool registered = (game::registerGameTypes(), true);
    (void)registered;
    engine::Runtime runtime;
    runtime.services().emplace<engine::PrefsService>(engine::PrefsStore::open(":memory:").store);
    engine::LoadResult loaded = engine::SceneLoader::standard().loadNow(runtime, kRacingScene);
    if (!loaded.ok()) {
        state.SkipWithError(loaded.problems.front().c_str());
        return;
    }
    runtime.frame(kFrame);
    if (!press(runtime, "/Canvas/Hud/LevelPanel/hardButton") || !press(runtime, "/Canvas/Hud/LevelPanel/StartButton")) {
        state.SkipWithError("the racing scene has no level or start button");
        return;
    }
    // Past the opponents' start and into the race.
    for (int i = 0; i < 12 * 60; ++i) runtime.frame(kFrame);

    bench::timeFrames(state, runtime, kFrame);
}
BENCHMARK(BM_RacingFrame8Cars)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
