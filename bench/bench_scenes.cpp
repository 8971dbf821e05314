// The seven shipped scenes as the game runs them: the session's own services (store, audio,
// meshes and materials, graphics quality) and the player's input through the automation
// console.
//
//   BM_SceneFrame/N       headless frame cost of scene N with its full content, one 1/60 s
//                         frame per iteration on one core, after six seconds of settling:
//                         the driving scenes with the throttle held (see Play), the race
//                         started at the top level, the zombie hunt's first wave started, the
//                         title held on screen. Targets (median): racing <= 0.042 ms (2.5 ms
//                         per simulated second), zombie hunt <= 0.5 ms, the others <= 0.2 ms.
//   BM_SceneLoadAsync/N   the background load of scene N through the loader service, from
//                         the request to the end of the switched scene's first frame (its
//                         start() calls done), made from the scene the game loads it from
//                         while that scene keeps running. Each iteration is a fresh session
//                         with a loader of its own, so it is the first load of that scene in a
//                         run (templates read from disk). Target: <= 300 ms.
//
// Medians are reported as `median_ms`, beside `p90_ms`; the frame benchmarks also report how
// many cars are moving, the player car's speed and the zombies standing, so a run shows the
// scene was in play while it was measured.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include "bench/FrameTimes.h"

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/AsyncSceneLoad.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoadService.h"
#include "game/platform/SceneLoader.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSceneCount = 7;
constexpr int kGarage = 1;
constexpr int kTitle = 0;

// What the player does before the scene is settled, in console lines, and whether the player
// then drives: with the throttle held and, every two seconds, the car put back where it
// started, keeping its speed and heading, so it stays at speed on open road instead of
// leaving the map or standing against a wall.
struct Play {
    std::vector<std::string> lines;
    bool drives = false;
};

Play playFor(int scene) {
    switch (scene) {
        case 0:  // title: held on screen, its background load of the garage not started
            return {{"set /Loader AsyncScene.enabled false"}};
        case 2:  // free road: seated by the opening entry
        case 6:  // the further level, a free drive
            return {{"run 2.5"}, true};
        case 3:  // zombie hunt: seated, the first wave's banner started
            return {{"run 2.5", "click /Canvas/Banner25/Start"}, true};
        case 4:  // racing: the top level chosen, the race started, the countdown over
            return {{"frames 2", "click /Canvas/Hud/LevelPanel/hardButton", "click /Canvas/Hud/LevelPanel/StartButton",
                     "run 11"},
                    true};
        case 5:  // speed test: a target beyond the car's top speed, so the run goes on
            return {{"frames 2", "type /Canvas/Target/Field 999", "run 0.5"}, true};
        default:  // garage: nothing to drive
            return {};
    }
}

constexpr int kSettleFrames = 6 * 60;
constexpr int kFramesPerStretch = 2 * 60;

// The scene the game loads `scene` from: the title leads into the garage, the garage starts
// every mode.
int loadedFrom(int scene) { return scene == kGarage ? kTitle : kGarage; }

using bench::medianOf;
using bench::millisSince;
using bench::percentileOf;

// Holds the calling thread on the core it runs on, and lets it go again.
class OneCore {
public:
    OneCore() {
#ifdef __linux__
        pinned_ = sched_getaffinity(0, sizeof(saved_), &saved_) == 0;
        int cpu = sched_getcpu();
        if (pinned_ && cpu >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
        }
#endif
    }
    ~OneCore() {
#ifdef __linux__
        if (pinned_) sched_setaffinity(0, sizeof(saved_), &saved_);
#endif
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
#ifdef __linux__
    cpu_set_t saved_{};
    bool pinned_ = false;
#endif
};

// A headless game session on `scene` with an in-memory store, and its console.
struct Game {
    explicit Game(int scene) {
        app::Options o;
        o.headless = true;
        o.prefs = ":memory:";
        o.settings = ":memory:";
        o.scene = scene;
        if (auto e = session.open(o, /*windowed=*/false)) error = *e;
        if (error.empty())
            console = std::make_unique<app::Console>(session.runtime(), session.consoleHost(), out, kFrame);
    }

    // Runs console lines; the first bad one is kept as the error.
    bool play(const std::vector<std::string>& lines) {
        for (auto& line : lines)
            if (auto e = console->execute(line)) {
                error = line + ": " + *e;
                return false;
            }
        return true;
    }

    // The value a printing console line gives.
    nlohmann::json ask(const std::string& line) {
        out.str("");
        if (auto e = console->execute(line)) return nullptr;
        std::string printed = out.str();
        return printed.empty() ? nlohmann::json() : nlohmann::json::parse(printed, nullptr, false);
    }

    engine::Runtime& runtime() { return session.runtime(); }

    app::GameSession session;
    std::ostringstream out;
    std::unique_ptr<app::Console> console;
    std::string error;
};

// What shows the scene was in play: cars above walking pace, the player car's speed, the
// zombies standing.
void reportPlay(benchmark::State& state, Game& game) {
    int moving = 0;
    nlohmann::json cars = game.ask("find type CarController");
    if (cars.is_array())
        for (auto& path : cars) {
            nlohmann::json speed = game.ask("get " + path.get<std::string>() + " CarController.speedKmh");
            moving += speed.is_number() && std::fabs(speed.get<double>()) > 5.0;
        }
    state.counters["cars_moving"] = moving;
    nlohmann::json player = game.ask("vehicle");
    if (player.is_object()) state.counters["player_kmh"] = player["speedKmh"].get<double>();
    nlohmann::json zombies = game.ask("find tag Zombie");
    if (zombies.is_array() && !zombies.empty()) state.counters["zombies_live"] = static_cast<double>(zombies.size());
}

void BM_SceneFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    OneCore pinned;
    Game game(scene);
    const Play play = playFor(scene);
    if (!game.error.empty() || !game.play(play.lines)) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    std::string back;  // the console line that puts the car back at the start of its stretch
    if (play.drives) {
        nlohmann::json car = game.ask("vehicle");
        if (!car.is_object()) {
            state.SkipWithError("no player car to drive");
            return;
        }
        auto& p = car["position"];
        back = "move vehicle " + p[0].dump() + " " + p[1].dump() + " " + p[2].dump();
        game.play({"input throttle 1"});
    }
    engine::Runtime& runtime = game.runtime();
    int frame = 0;
    auto stretchEnds = [&] { return !back.empty() && ++frame % kFramesPerStretch == 0; };
    for (int i = 0; i < kSettleFrames; ++i) {
        if (stretchEnds()) game.play({back});
        runtime.frame(kFrame);
    }

    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        if (stretchEnds()) {
            state.PauseTiming();
            game.play({back});
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        bench::measuredFrame(runtime, kFrame);
        frames.push_back(millisSince(start));
    }
    if (!runtime.scene() || runtime.scene()->buildIndex() != scene) {
        state.SkipWithError("the scene was left while it was measured");
        return;
    }
    state.counters["median_ms"] = medianOf(frames);
    state.counters["p90_ms"] = percentileOf(frames, 0.9);
    reportPlay(state, game);
}
BENCHMARK(BM_SceneFrame)
    ->DenseRange(0, kSceneCount - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::iterations(3000));

void BM_SceneLoadAsync(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    std::vector<double> loads;
    int polls = 0;
    for (auto _ : state) {
        // A fresh run on the scene it is loaded from, settled; its own loader, so nothing
        // is cached from earlier iterations.
        const int from = loadedFrom(scene);
        Game game(from);
        if (!game.error.empty() || !game.play(playFor(from).lines) || !game.play({"frames 30"})) {
            state.SkipWithError(game.error.c_str());
            return;
        }
        engine::Runtime& runtime = game.runtime();
        engine::SceneLoadService::of(runtime).setDeterministic(false);
        auto& loader = runtime.services().emplace<game::SceneSource>(engine::ContentDir::standard()).loader;

        auto start = std::chrono::steady_clock::now();
        auto load = loader.loadAsync(runtime, scene);
        // The game keeps framing the old scene while the loader thread builds the new one.
        while (!load->isDone() && millisSince(start) < 10000) {
            runtime.frame(kFrame);
            ++polls;
        }
        if (!load->switched()) {
            std::string why = "scene " + std::to_string(scene) + " did not switch in";
            for (auto& p : load->problems()) why += "; " + p;
            state.SkipWithError(why.c_str());
            return;
        }
        runtime.frame(kFrame);  // the new scene's first frame: its behaviours start
        double ms = millisSince(start);
        if (!runtime.scene() || runtime.scene()->buildIndex() != scene) {
            state.SkipWithError("another scene is running after the load");
            return;
        }
        loads.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = medianOf(loads);
    state.counters["p90_ms"] = percentileOf(loads, 0.9);
    state.counters["old_scene_frames"] = static_cast<double>(polls) / static_cast<double>(loads.size());
}
BENCHMARK(BM_SceneLoadAsync)
    ->DenseRange(0, kSceneCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(11);

}  // namespace

BENCHMARK_MAIN();
