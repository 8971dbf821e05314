// Headless frame cost of the shipped zombie hunt, one 1/60 s frame per iteration on one core.
// The per-frame median is reported as `median_ms`. Targets: the hunt with all groups live
// <= 0.5 ms; crowds of 280 zombies <= 1 ms and of 560 <= 2 ms, growing linearly.
//
//   BM_ZombieHuntFirstWave   the scene as the hunt starts: the player seated in the car at
//                            the spawn point, the first group awake, the later groups hidden.
//   BM_ZombieHuntThirdWave   the largest wave under way: the first two completed at their
//                            quotas (their groups gone), the third group of 64 shown and the
//                            car in the middle of the arena, so its holders wake them all.
//   BM_ZombieHuntAllGroups   the worst case: both later waves started with the first still
//                            under way, so all three groups stand (136 zombies and the 4
//                            dummies), the car in the middle; the zombies near it chase it.
//   BM_ZombieCrowd/N         the hunt's arena with its own groups gone and N zombies of the
//                            shipped template (35, 70, 140, 280, 560) on a 6 m grid round
//                            the car in the middle, all awake: those in sight chase it, the
//                            others idle and wander. Also reported per zombie (`us_per_zombie`).
#include <algorithm>
#include <chrono>
#include <cstdlib>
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
#include "game/state/SharedState.h"
#include "kits/vehicle/VehicleManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kZombieScene = 3;

bool call(engine::Runtime& runtime, const std::string& path, const char* cls, const char* op) {
    engine::Object* o = runtime.scene()->findPath(path);
    return o && engine::callOperation(*o, cls, op, nullptr);
}

int liveZombies(engine::Runtime& runtime) {
    int n = 0;
    runtime.scene()->forEachObject([&](engine::Object& o) { n += o.live() && o.compareTag("Zombie"); });
    return n;
}

enum class Wave { First, Third, All };

void measure(benchmark::State& state, Wave wave) {
    static const bool registered = (game::registerGameTypes(), true);
    (void)registered;
    engine::Runtime runtime;
    runtime.services().emplace<engine::PrefsService>(engine::PrefsStore::open(":memory:").store);
    engine::LoadResult loaded = engine::SceneLoader::standard().loadNow(runtime, kZombieScene);
    if (!loaded.ok()) {
        state.SkipWithError(loaded.problems.front().c_str());
        return;
    }
    // Past the opening entry: the player sits in the car.
    for (int i = 0; i < 3 * 60; ++i) runtime.frame(kFrame);
    if (wave != Wave::First) {
        // Completed waves as the kill counter completes them: standing at the quota.
        if (wave == Wave::Third) {
            game::shared::ZombieCOUNT = 25;
            runtime.frame(kFrame);
        }
        bool called = call(runtime, "/Hunt", "OnOff", "zombivoln2");
        if (wave == Wave::Third) {
            game::shared::ZombieCOUNT = 40;
            runtime.frame(kFrame);
        }
        called = called && call(runtime, "/Hunt", "OnOff", "zombivoln3");
        if (!called) {
            state.SkipWithError("the zombie scene has no OnOff on /Hunt");
            return;
        }
        engine::Object* car = kits::vehicle::currentPlayerCarObject(runtime);
        if (!car) {
            state.SkipWithError("no player car");
            return;
        }
        car->transform().setPosition({0, 0.6f, 0});
    }
    // Long enough for every holder to have checked at least once, and for the chases to start.
    for (int i = 0; i < 7 * 60; ++i) runtime.frame(kFrame);

    bench::timeFrames(state, runtime, kFrame);
    state.counters["zombies_awake"] = liveZombies(runtime);
}

void BM_ZombieCrowd(benchmark::State& state) {
    static const bool registered = (game::registerGameTypes(), true);
    (void)registered;
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    runtime.services().emplace<engine::PrefsService>(engine::PrefsStore::open(":memory:").store);
    engine::SceneLoader& loader = engine::SceneLoader::standard();
    engine::LoadResult loaded = loader.loadNow(runtime, kZombieScene);
    if (!loaded.ok()) {
        state.SkipWithError(loaded.problems.front().c_str());
        return;
    }
    for (int i = 0; i < 3 * 60; ++i) runtime.frame(kFrame);
    engine::Scene& scene = *runtime.scene();
    for (const char* group : {"/Group1", "/Group2", "/Group3", "/Dummies"})
        if (engine::Object* o = scene.findPath(group)) scene.destroy(*o);
    engine::Object* car = kits::vehicle::currentPlayerCarObject(runtime);
    if (!car) {
        state.SkipWithError("no player car");
        return;
    }
    car->transform().setPosition({0, 0.6f, 0});
    // A square grid of 6 m steps round the middle, nearest first, leaving the car room.
    constexpr float kStep = 6.0f;
    engine::Object& crowd = scene.createObject("Crowd");
    int made = 0;
    for (int ring = 1; made < count; ++ring)
        for (int i = -ring; i <= ring && made < count; ++i)
            for (int j = -ring; j <= ring && made < count; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const engine::Vec3 at{static_cast<float>(i) * kStep, 0, static_cast<float>(j) * kStep};
                if (!loader.instantiate(scene, "ZombieWalker", at, engine::Quat::fromEuler({0, 180, 0}), &crowd)) {
                    state.SkipWithError("no ZombieWalker template");
                    return;
                }
                ++made;
            }
    for (int i = 0; i < 7 * 60; ++i) runtime.frame(kFrame);

    bench::timeFrames(state, runtime, kFrame);
    const int live = liveZombies(runtime);
    state.counters["zombies_awake"] = live;
    state.counters["us_per_zombie"] = 1000.0 * state.counters["median_ms"] / std::max(live, 1);
}
BENCHMARK(BM_ZombieCrowd)
    ->Arg(35)
    ->Arg(70)
    ->Arg(140)
    ->Arg(280)
    ->Arg(560)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::iterations(1500));

void BM_ZombieHuntFirstWave(benchmark::State& state) { measure(state, Wave::First); }
void BM_ZombieHuntThirdWave(benchmark::State& state) { measure(state, Wave::Third); }
void BM_ZombieHuntAllGroups(benchmark::State& state) { measure(state, Wave::All); }
BENCHMARK(BM_ZombieHuntFirstWave)->Unit(benchmark::kMicrosecond)->Iterations(bench::iterations(3000));
BENCHMARK(BM_ZombieHuntThirdWave)->Unit(benchmark::kMicrosecond)->Iterations(bench::iterations(3000));
BENCHMARK(BM_ZombieHuntAllGroups)->Unit(benchmark::kMicrosecond)->Iterations(bench::iterations(3000));

}  // namespace

BENCHMARK_MAIN();
