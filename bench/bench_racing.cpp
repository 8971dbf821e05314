// Headless cost of the shipped racing scene with its eight cars (target: 2.5 ms of wall time
// per simulated second, about 0.042 ms a 1/60 s frame, on one core).
//
//   BM_RacingFrame8Cars   the top level chosen and the race started through the scene's
//                         buttons, the opponents lapping and the player's car standing on the
//                         grid, one frame per iteration; the per-frame median is reported as
//                         `median_ms`, beside the mean.
//   BM_RaceToTheFinish    a whole race from the recorded input script the replay test plays
//                         (tests/app/data/race_to_the_finish.txt), from the level choice to
//                         the player's car crossing the finish, through the automation
//                         console of a game session; reported as `ms_per_sim_second`.
//   BM_RacingGroundIndex  filing the circuit's drawn ground (road slabs, lines, kerbs, grass)
//                         for the cars' dust check, once per scene (target: under 2 ms).
//   BM_RacingGroundQuery  one look at the surface drawn under a point of the circuit, a few
//                         a second per car in a window (target: under 2 µs).
#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/FrameTimes.h"

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/GroundSurfaces.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRacingScene = 4;

bool press(engine::Runtime& runtime, const std::string& path) {
    engine::Object* button = runtime.scene()->findPath(path);
    return button && engine::callOperation(*button, "Button", "press", nullptr);
}

// The shipped racing scene, loaded and one frame on; false (the benchmark skipped) if not.
bool loadRace(benchmark::State& state, engine::Runtime& runtime) {
    static const bool registered = (game::registerGameTypes(), true);
    (void)registered;
    runtime.services().emplace<engine::PrefsService>(engine::PrefsStore::open(":memory:").store);
    engine::LoadResult loaded = engine::SceneLoader::standard().loadNow(runtime, kRacingScene);
    if (!loaded.ok()) {
        state.SkipWithError(loaded.problems.front().c_str());
        return false;
    }
    runtime.frame(kFrame);
    return true;
}

void BM_RacingFrame8Cars(benchmark::State& state) {
    engine::Runtime runtime;
    if (!loadRace(state, runtime)) return;
    if (!press(runtime, "/Canvas/Hud/LevelPanel/hardButton") || !press(runtime, "/Canvas/Hud/LevelPanel/StartButton")) {
        state.SkipWithError("the racing scene has no level or start button");
        return;
    }
    // Past the opponents' start and into the race.
    for (int i = 0; i < 12 * 60; ++i) runtime.frame(kFrame);

    bench::timeFrames(state, runtime, kFrame);
}
BENCHMARK(BM_RacingFrame8Cars)->Unit(benchmark::kMicrosecond)->Iterations(bench::iterations(6000));

// Points on the circuit's centre line and on the grass beside it.
std::vector<engine::Vec3> circuitPoints(const engine::Scene& scene) {
    std::vector<engine::Vec3> points;
    if (const engine::Object* waypoints = scene.findPath("/Track/Waypoints"))
        for (const auto& w : waypoints->children()) {
            const engine::Vec3 p = w->transform().position();
            points.push_back(p);
            points.push_back(p + engine::Vec3{10, 0, 0});
        }
    return points;
}

void BM_RacingGroundIndex(benchmark::State& state) {
    engine::Runtime runtime;
    if (!loadRace(state, runtime)) return;
    for (auto _ : state) {
        engine::GroundSurfaces surfaces(*runtime.scene(), nullptr);
        benchmark::DoNotOptimize(surfaces.at({0, 0, 0}));
    }
}
BENCHMARK(BM_RacingGroundIndex)->Unit(benchmark::kMillisecond);

void BM_RacingGroundQuery(benchmark::State& state) {
    engine::Runtime runtime;
    if (!loadRace(state, runtime)) return;
    const std::vector<engine::Vec3> points = circuitPoints(*runtime.scene());
    if (points.empty()) {
        state.SkipWithError("the racing scene has no waypoints");
        return;
    }
    engine::GroundSurfaces& surfaces = engine::GroundSurfaces::of(*runtime.scene());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(surfaces.at(points[i]));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_RacingGroundQuery)->Unit(benchmark::kMicrosecond);

std::vector<std::string> raceScript() {
    std::vector<std::string> lines;
    std::ifstream in(DRIVETOWN_RACE_SCRIPT);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The race's console lines, apart so that callgrind can collect them alone
// (--toggle-collect='*playRace*').
[[gnu::noinline]] std::optional<std::string> playRace(app::Console& console, const std::vector<std::string>& script) {
    for (const std::string& line : script)
        if (auto e = console.execute(line)) return line + ": " + *e;
    return std::nullopt;
}

void BM_RaceToTheFinish(benchmark::State& state) {
    const std::vector<std::string> script = raceScript();
    if (script.empty()) {
        state.SkipWithError("no recorded race script at " DRIVETOWN_RACE_SCRIPT);
        return;
    }
    double ms = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        app::GameSession session;
        app::Options o;
        o.headless = true;
        o.prefs = ":memory:";
        o.scene = kRacingScene;
        std::ostringstream out;
        if (auto e = session.open(o, false)) {
            state.SkipWithError(e->c_str());
            return;
        }
        app::Console console(session.runtime(), session.consoleHost(), out, kFrame);
        const uint64_t before = session.runtime().time().frameCount;
        auto start = std::chrono::steady_clock::now();
        if (auto e = playRace(console, script)) {
            state.SkipWithError(e->c_str());
            return;
        }
        const double race = bench::millisSince(start);
        state.SetIterationTime(race / 1000.0);
        ms += race;
        frames += session.runtime().time().frameCount - before;
    }
    const double simulated = static_cast<double>(frames) * kFrame;
    state.counters["ms_per_sim_second"] = ms / simulated;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceToTheFinish)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::iterations(3));

}  // namespace

BENCHMARK_MAIN();
