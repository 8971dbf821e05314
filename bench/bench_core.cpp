// Frame-loop costs: many live behaviours with an empty update, and many sequences that wait
// without being due (they must cost nothing until their time comes).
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

}  // namespace

BENCHMARK_MAIN();
