// Frame-loop costs: many live behaviours with an empty update, and many sequences that wait
// without being due (they must cost nothing until their time comes). World-transform queries
// on a six-deep chain, unchanged and after a move at the top.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

struct EmptyUpdate : Behaviour {
    void update() override {}
};

// One owner with 10,000 runs of a sequence that waits far longer than the benchmark.
struct ManyWaits : Behaviour {
    void start() override {
        for (int i = 0; i < 10000; ++i) startSequence(waitLong(1e6 + i));
    }
    TimedSequence waitLong(double seconds) { co_await wait(seconds); }
};

template <class B>
void fillScene(Runtime& runtime, int count) {
    runtime.setScene(std::make_unique<Scene>("bench", 0));
    for (int i = 0; i < count; ++i) runtime.scene()->createObject("o").addComponent<B>();
    runtime.frame(1.0f / 60.0f);  // awake and start
}

void BM_FrameWith10kEmptyUpdates(benchmark::State& state) {
    Runtime runtime;
    fillScene<EmptyUpdate>(runtime, 10000);
    for (auto _ : state) runtime.frame(1.0f / 60.0f);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10kEmptyUpdates)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kWaitingSequences(benchmark::State& state) {
    Runtime runtime;
    fillScene<ManyWaits>(runtime, 1);
    for (auto _ : state) runtime.frame(1.0f / 60.0f);
    state.counters["waiting"] = static_cast<double>(runtime.sequences().waiting());
}
BENCHMARK(BM_FrameWith10kWaitingSequences)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Runtime runtime;
    runtime.setScene(std::make_unique<Scene>("bench", 0));
    for (auto _ : state) runtime.frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A chain of six objects, each offset, turned and scaled a little under its parent.
Object& buildChain(Scene& scene) {
    Object* o = nullptr;
    for (int i = 0; i < 6; ++i) {
        o = &scene.createObject("link", o);
        o->transform().setLocalPosition({1.0f, 0.5f * i, -0.25f});
        o->transform().setLocalEulerAngles({5.0f * i, 20.0f, 3.0f});
        o->transform().setLocalScale({1.1f, 0.9f, 1.0f});
    }
    return *o;
}

// World queries on the leaf of an unchanged chain, as renderers and behaviours ask each frame.
void BM_WorldQueriesDepth6(benchmark::State& state) {
    Scene scene("bench", 0);
    const Transform& leaf = buildChain(scene).transform();
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf.position());
        benchmark::DoNotOptimize(leaf.rotation());
        benchmark::DoNotOptimize(leaf.localToWorld());
        benchmark::DoNotOptimize(leaf.lossyScale());
    }
}
BENCHMARK(BM_WorldQueriesDepth6);

// The same queries after the top of the chain moved: every level is worked out again.
void BM_WorldQueriesDepth6AfterRootMove(benchmark::State& state) {
    Scene scene("bench", 0);
    const Transform& leaf = buildChain(scene).transform();
    Transform& root = scene.roots().front()->transform();
    float x = 0;
    for (auto _ : state) {
        root.setLocalPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(leaf.position());
        benchmark::DoNotOptimize(leaf.rotation());
        benchmark::DoNotOptimize(leaf.localToWorld());
        benchmark::DoNotOptimize(leaf.lossyScale());
    }
}
BENCHMARK(BM_WorldQueriesDepth6AfterRootMove);

// A behaviour's usual pattern on the leaf: read the world pose, then write a new world position.
void BM_WorldMoveLeafDepth6(benchmark::State& state) {
    Scene scene("bench", 0);
    Transform& leaf = buildChain(scene).transform();
    for (auto _ : state) {
        Vec3 p = leaf.position();
        leaf.setPosition(p + leaf.forward() * 0.001f);
    }
}
BENCHMARK(BM_WorldMoveLeafDepth6);

}  // namespace

BENCHMARK_MAIN();
