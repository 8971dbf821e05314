// Navigation costs: building a navmesh for a 1 km^2 city block grid (target <= 500 ms) and
// one crowd update of 200 walking agents (target <= 1 ms).
#include <benchmark/benchmark.h>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace {

using namespace engine;

// 10 x 10 blocks of 80 m with 20 m streets: 1020 m square, 400 buildings.
const NavGeometry& city() {
    static const NavGeometry g = navtest::cityGrid(10);
    return g;
}

void BM_BuildCityNavMesh(benchmark::State& state) {
    NavMeshSettings settings;
    settings.threads = static_cast<int>(state.range(0));
    int polygons = 0;
    for (auto _ : state) {
        NavMeshResult r = NavMesh::build(city(), settings);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        polygons = r.mesh->walkablePolygonCount();
        benchmark::DoNotOptimize(r.mesh);
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(city().triangleCount());
}
// 0 = every hardware thread.
BENCHMARK(BM_BuildCityNavMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Crowd200Update(benchmark::State& state) {
    NavMeshResult r = NavMesh::build(city(), {});
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    NavCrowd crowd(r.mesh);
    // Agents spread over the crossings, each sent across several blocks, so they meet
    // each other at the crossings on the way.
    for (int i = 0; i < 200; ++i) {
        const int a = i % 11, b = (i / 11) % 11;
        NavPoint from = navtest::crossing(a, b);
        from.x += (i % 3) * 1.5f - 1.5f;
        NavAgentId id = crowd.addAgent(from);
        crowd.setDestination(id, navtest::crossing((a + 4) % 11, (b + 3) % 11));
    }
    // Let them set off and spread along their routes first.
    for (int i = 0; i < 120; ++i) crowd.update(1.0f / 60);
    for (auto _ : state) crowd.update(1.0f / 60);
    state.counters["agents"] = crowd.agentCount();
}
BENCHMARK(BM_Crowd200Update)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
