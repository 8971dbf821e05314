// Scene loading: a 5,000-object scene file read, checked and built (target <= 50 ms), the
// same with the objects made from templates, and the heap an object keeps once loaded
// (target <= 512 bytes with its transform).
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

// A behaviour as scene data typically sets one: a few numbers, a text and a reference.
class BenchProbe : public engine::Behaviour {
public:
    float speed = 0;
    int count = 0;
    std::string label;
    engine::Ref<engine::Object> target;
};

constexpr int kGroups = 500;
constexpr int kPerGroup = 10;  // a group object and 9 children: 5,000 objects in all

struct Files {
    fs::path dir = fs::temp_directory_path() / "drivetown_bench_scene";
    std::string plain, templated, bare;

    Files() {
        engine::Registry::instance()
            .add<BenchProbe>("BenchProbe")
            .field("speed", &BenchProbe::speed)
            .field("count", &BenchProbe::count)
            .field("label", &BenchProbe::label)
            .field("target", &BenchProbe::target);
        fs::create_directories(dir / "templates");
        plain = write("plain.json", [](std::ofstream& out, int g) { out << group(g, true); });
        bare = write("bare.json", [](std::ofstream& out, int g) { out << group(g, false); });
        {
            std::ofstream t(dir / "templates/Group.json");
            t << group(0, true);
        }
        templated = write("templated.json", [](std::ofstream& out, int g) {
            out << R"({"template": "Group", "name": "G)" << g << R"(", "position": [)" << g << ", 0, " << -g << "]}";
        });
    }

    // A group: its object and nine children, each with a position and rotation; with
    // components, each carries a BenchProbe and the children name their group.
    static std::string group(int g, bool components) {
        std::string probe =
            components ? R"(, "components": [{"type": "BenchProbe", "speed": 1.5, "count": 3, "label": "x"}])" : "";
        std::string s = R"({"name": "G)" + std::to_string(g) + R"(", "position": [)" + std::to_string(g) + ", 0, " +
                        std::to_string(-g) + R"(], "rotation": [0, 45, 0])" + probe + R"(, "children": [)";
        for (int c = 1; c < kPerGroup; ++c) {
            std::string childProbe =
                components ? R"(, "components": [{"type": "BenchProbe", "speed": 2, "label": "child", "target": "."}])"
                           : "";
            s += (c > 1 ? "," : "") + std::string(R"({"name": "C)") + std::to_string(c) + R"(", "position": [)" +
                 std::to_string(c) + R"(, 1, 0], "rotation": [0, 0, 10])" + childProbe + "}";
        }
        return s + "]}";
    }

    template <class F>
    std::string write(const char* name, F&& writeGroup) {
        fs::path p = dir / "scenes" / name;
        fs::create_directories(p.parent_path());
        std::ofstream out(p);
        out << R"({"name": "Bench", "objects": [)";
        for (int g = 0; g < kGroups; ++g) {
            if (g) out << ",\n";
            writeGroup(out, g);
        }
        out << "]}";
        return p.string();
    }
};

Files& files() {
    static Files f;
    return f;
}

engine::SceneLoader& loader() {
    static engine::SceneLoader l{engine::ContentDir{files().dir.string()}};
    return l;
}

std::unique_ptr<engine::Scene> load(const std::string& file) {
    engine::ContentProblems problems;
    auto scene = loader().buildFile(file, problems);
    if (!scene || scene->objectCount() == 0) {
        for (auto& line : problems.lines()) fprintf(stderr, "%s\n", line.c_str());
    }
    return scene;
}

void runLoad(benchmark::State& state, const std::string& file) {
    size_t objects = 0;
    for (auto _ : state) {
        auto scene = load(file);
        if (!scene) return state.SkipWithError("the bench scene did not load");
        state.PauseTiming();
        objects = 0;
        scene->forEachObject([&](engine::Object&) { ++objects; });
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

// Read, parse, check and build 5,000 objects each with a behaviour (not yet running).
void BM_LoadScene5000(benchmark::State& state) { runLoad(state, files().plain); }
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

// The same objects copied from a 10-object template, 500 times.
void BM_LoadScene5000FromTemplates(benchmark::State& state) { runLoad(state, files().templated); }
BENCHMARK(BM_LoadScene5000FromTemplates)->Unit(benchmark::kMillisecond);

// Objects with a transform only: the heap each keeps once the scene is loaded.
void BM_MemoryPerObject(benchmark::State& state) {
    load(files().bare);  // first use makes the handle table's chunks and the caches
    double perObject = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        auto scene = load(files().bare);
        size_t after = mallinfo2().uordblks;
        perObject = static_cast<double>(after - before) / static_cast<double>(kGroups * kPerGroup);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = perObject;
}
BENCHMARK(BM_MemoryPerObject)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
