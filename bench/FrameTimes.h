// Per-frame timing for the scene benchmarks: Google Benchmark reports means, while the
// targets are medians of single frames.
//
// Instruction counts, repeatable on a busy machine, come from callgrind collecting only the
// measured frames, with fewer of them:
//
//   DRIVETOWN_BENCH_ITERATIONS=200 valgrind --tool=callgrind
//       --toggle-collect='bench::measuredFrame*' build/default/bench/bench_zombies
//       --benchmark_filter=AllGroups
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace bench {

inline double millisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double medianOf(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

inline double percentileOf(std::vector<double> v, double p) {
    size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// `n`, or the iteration count DRIVETOWN_BENCH_ITERATIONS asks for.
inline int iterations(int n) {
    const char* asked = std::getenv("DRIVETOWN_BENCH_ITERATIONS");
    const int wanted = asked ? std::atoi(asked) : 0;
    return wanted > 0 ? wanted : n;
}

// One measured frame, apart so that callgrind can collect it alone.
[[gnu::noinline]] inline void measuredFrame(engine::Runtime& runtime, float frameSeconds) {
    runtime.frame(frameSeconds);
}

// Times one frame of `frameSeconds` per iteration and reports the median as `median_ms`.
inline void timeFrames(benchmark::State& state, engine::Runtime& runtime, float frameSeconds) {
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        measuredFrame(runtime, frameSeconds);
        frames.push_back(millisSince(start));
    }
    state.counters["median_ms"] = medianOf(frames);
}

}  // namespace bench
