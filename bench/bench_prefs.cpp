// Preferences store: the per-frame write of a value that has not changed (target <= 50 ns),
// the end-of-frame commit of 10 changed keys to a real file (target <= 2 ms), and opening a
// played game's store at start-up (target <= 2 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

// A store file in a fresh temporary folder, removed afterwards.
struct TempStore {
    fs::path dir;
    std::unique_ptr<PrefsStore> store;
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        auto r = PrefsStore::open((dir / "prefs.sqlite3").string());
        if (!r.store) std::abort();
        store = std::move(r.store);
        // A store the size of a played game: a few hundred entries.
        for (int i = 0; i < 300; ++i) store->setInt("car" + std::to_string(i) + "_MaximumSpeed", i);
        store->commit();
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir);
    }
};

void BM_UnchangedSetInt(benchmark::State& state) {
    TempStore t;
    t.store->setInt("MoneyBalance", 1500);
    t.store->commit();
    for (auto _ : state) t.store->setInt("MoneyBalance", 1500);
    if (t.store->dirtyCount() != 0) state.SkipWithError("an unchanged write made a key dirty");
}
BENCHMARK(BM_UnchangedSetInt);

void BM_UnchangedSetFloat(benchmark::State& state) {
    TempStore t;
    t.store->setFloat("car7_MaximumTorque", 310.5f);
    t.store->commit();
    for (auto _ : state) t.store->setFloat("car7_MaximumTorque", 310.5f);
}
BENCHMARK(BM_UnchangedSetFloat);

void BM_GetInt(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) benchmark::DoNotOptimize(t.store->getInt("car42_MaximumSpeed"));
}
BENCHMARK(BM_GetInt);

void BM_Commit10ChangedKeys(benchmark::State& state) {
    TempStore t;
    std::string keys[10];
    for (int k = 0; k < 10; ++k) keys[k] = "car" + std::to_string(k) + "_MaximumSpeed";
    int v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++v;
        for (const std::string& k : keys) t.store->setInt(k, v);
        state.ResumeTiming();
        if (!t.store->commit().saved) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_Commit10ChangedKeys)->Unit(benchmark::kMicrosecond);

// Start-up: opening a store of a few hundred entries, checked and loaded, and closing it.
void BM_OpenPlayedStore(benchmark::State& state) {
    TempStore t;
    const std::string path = t.store->path();
    for (auto _ : state) {
        auto r = PrefsStore::open(path);
        if (!r.store || r.store->keyCount() != 300) state.SkipWithError("the store did not open whole");
    }
}
BENCHMARK(BM_OpenPlayedStore)->Unit(benchmark::kMicrosecond);

// The frame's commit when nothing changed.
void BM_CommitNothing(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) t.store->commit();
}
BENCHMARK(BM_CommitNothing);

}  // namespace

BENCHMARK_MAIN();
