// Frame time of the whole windowed game at 1280x720 on whatever GL the machine offers
// (Mesa's software rasteriser on a machine without a GPU): one frame of the runtime, the
// scene drawn through its cameras, the widgets, and the swap, in a hidden window.
//
//  - BM_Crowd: 125 animated humanoids (11 limbs each, walking) on a ground with a town of
//    boxes around them, a chase view, a minimap camera and a sun with soft shadows; the
//    zombie hunt's worst case. Argument: the quality level.
//  - BM_Scene: each shipped scene by build index, as it stands after a second of play.
//  - BM_SceneQualityRatio: each shipped scene drawn at quality 0 and at quality 3 in the same
//    run; `ratio` is the median quality-3 frame over the median quality-0 frame (target at
//    most 2.5), `drawCalls` those of the quality-3 frame (target at most 150) and `rss_mb`
//    this process's resident memory after it, every scene before it included; each scene's
//    own windowed peak (target at most 150 MB) is bench_memory's.
//
// Counters: draw calls per frame (scene, of which shadow, and widgets), instances drawn,
// triangles.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/window/GameWindow.h"
#include "bench/FrameTimes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Vec3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCrowd = 125;

app::GameWindow* window() {
    static app::GameWindow* w = [] {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* window = new app::GameWindow();
        app::Options o;
        o.prefs = ":memory:";
        o.settings = ":memory:";
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        if (auto error = window->open(o, /*hidden=*/true)) {
            std::fprintf(stderr, "bench_window: %s\n", error->c_str());
            delete window;
            return static_cast<app::GameWindow*>(nullptr);
        }
        window->setPauseOnFocusLoss(false);
        return window;
    }();
    return w;
}

engine::Object& shape(engine::Scene& s, const char* mesh, const char* material, Vec3 at, Vec3 scale,
                      engine::Object* parent = nullptr) {
    engine::Object& o = s.createObject(mesh, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(scale);
    auto& r = o.addComponent<engine::Renderer>();
    r.mesh.name = mesh;
    r.material.name = material;
    return o;
}

// The stand-in for the zombie hunt: a crowd on foot in a block of town.
void buildCrowd(app::GameWindow& w) {
    w.runtime().setScene(std::make_unique<engine::Scene>("crowd", -1));
    engine::Scene& s = *w.runtime().scene();

    engine::Object& camera = s.createObject("Main Camera");
    camera.transform().setPosition({0, 6, -22});
    camera.transform().lookAt({0, 1, 8});
    camera.addComponent<engine::Camera>();
    engine::Object& map = s.createObject("MinimapCamera");
    map.transform().setPosition({0, 80, 5});
    map.transform().lookAt({0, 0, 5.01f});
    auto& mapView = map.addComponent<engine::Camera>();
    mapView.orthographic = true;
    mapView.orthographicSize = 40;
    mapView.farClip = 200;
    mapView.rect = {0.76f, 0.6f, 0.22f, 0.36f};
    mapView.depth = 2;
    mapView.clear = "color";
    engine::Object& sun = s.createObject("Sun");
    sun.transform().setRotation(engine::Quat::fromEuler({40, -30, 0}));
    sun.addComponent<engine::Light>();

    shape(s, "plane", "Default", {0, 0, 10}, {20, 1, 20});
    // A town block: 12 x 12 buildings of three kinds around the square.
    const char* walls[3] = {"concrete", "paint-white", "asphalt"};
    for (int i = 0; i < 144; ++i) {
        int x = i % 12 - 6, z = i / 12 - 3;
        if (std::abs(x) < 3 && z < 6) continue;
        float h = 4.0f + float((i * 7) % 5) * 3;
        shape(s, "box", walls[i % 3], {x * 14.0f, h / 2, z * 14.0f + 10}, {8, h, 8});
    }
    // The crowd: 125 walkers on a 25 x 5 grid, three skins, two clothes.
    const char* skins[3] = {"paint-red", "grass", "paint-blue"};
    for (int i = 0; i < kCrowd; ++i) {
        engine::Object& body = s.createObject("Zombie");
        body.transform().setPosition({(i % 25 - 12) * 1.6f, 0, (i / 25) * 2.5f});
        body.transform().setRotation(engine::Quat::fromEuler({0, float((i * 37) % 360), 0}));
        engine::HumanoidOptions options;
        options.physics = false;
        engine::LimbObjects limbs = engine::buildHumanoid(body, options);
        for (size_t l = 0; l < engine::kLimbCount; ++l) {
            const engine::LimbLayout& layout = engine::standardLayout(engine::Limb(l));
            const bool head = engine::Limb(l) == engine::Limb::Head;
            const bool torso = engine::Limb(l) == engine::Limb::Hips || engine::Limb(l) == engine::Limb::Spine;
            const float d = layout.radius * 2;
            shape(s, head ? "sphere" : "capsule", torso ? skins[(i + 1) % 3] : skins[i % 3], layout.centre,
                  head ? Vec3{d, d, d} : Vec3{d, layout.height / 2, d}, limbs[l]);
        }
        auto& animator = body.addComponent<engine::Animator>();
        animator.playNamed("walk");
        animator.setSpeed(0.8f + 0.004f * float(i));
    }
}

void run(benchmark::State& state, app::GameWindow& w) {
    // Warm up: shaders, targets and the scene's first frames.
    for (int i = 0; i < 60; ++i) {
        w.pumpEvents();
        w.frame(1.0f / 60);
    }
    glFinish();
    for (auto _ : state) {
        w.pumpEvents();
        w.frame(1.0f / 60);
        // Wait for the rasteriser so the time is the frame's, not the queue's.
        glFinish();
    }
    const auto& stats = w.sceneStats();
    state.counters["drawCalls"] = stats.drawCalls + w.widgetDrawCalls();
    state.counters["sceneDrawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["widgetDrawCalls"] = w.widgetDrawCalls();
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
}

void BM_Crowd(benchmark::State& state) {
    app::GameWindow* w = window();
    if (!w) return state.SkipWithError("no OpenGL window");
    buildCrowd(*w);
    w->runtime().service<engine::GraphicsQuality>()->setLevel(static_cast<int>(state.range(0)));
    run(state, *w);
}

void BM_Scene(benchmark::State& state) {
    app::GameWindow* w = window();
    if (!w) return state.SkipWithError("no OpenGL window");
    w->runtime().service<engine::GraphicsQuality>()->setLevel(3);
    if (auto error = w->session().loadIndex(static_cast<int>(state.range(0)))) {
        std::fprintf(stderr, "bench_window: scene %d: %s\n", int(state.range(0)), error->c_str());
        return state.SkipWithError("the scene does not load");
    }
    run(state, *w);
}

// Resident memory of this process, MB (0 where /proc is not there).
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Median of `n` frames at `level`, after two frames that settle its targets.
double medianFrameAt(app::GameWindow& w, int level, int n) {
    w.runtime().service<engine::GraphicsQuality>()->setLevel(level);
    for (int i = 0; i < 2; ++i) {
        w.pumpEvents();
        w.frame(1.0f / 60);
    }
    glFinish();
    std::vector<double> frames;
    for (int i = 0; i < n; ++i) {
        auto start = std::chrono::steady_clock::now();
        w.pumpEvents();
        w.frame(1.0f / 60);
        glFinish();
        frames.push_back(bench::millisSince(start));
    }
    return bench::medianOf(frames);
}

void BM_SceneQualityRatio(benchmark::State& state) {
    app::GameWindow* w = window();
    if (!w) return state.SkipWithError("no OpenGL window");
    w->runtime().service<engine::GraphicsQuality>()->setLevel(3);
    if (auto error = w->session().loadIndex(static_cast<int>(state.range(0)))) {
        std::fprintf(stderr, "bench_window: scene %d: %s\n", int(state.range(0)), error->c_str());
        return state.SkipWithError("the scene does not load");
    }
    for (int i = 0; i < 60; ++i) {
        w->pumpEvents();
        w->frame(1.0f / 60);
    }
    std::vector<double> low, high;
    for (auto _ : state) {
        low.push_back(medianFrameAt(*w, 0, 5));
        high.push_back(medianFrameAt(*w, 3, 5));
    }
    const double q0 = bench::medianOf(low), q3 = bench::medianOf(high);
    const auto& stats = w->sceneStats();
    state.counters["q0_ms"] = q0;
    state.counters["q3_ms"] = q3;
    state.counters["ratio"] = q0 > 0 ? q3 / q0 : 0;
    state.counters["drawCalls"] = stats.drawCalls + w->widgetDrawCalls();
    state.counters["rss_mb"] = residentMb();
}

BENCHMARK(BM_Crowd)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Scene)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SceneQualityRatio)->DenseRange(0, 6)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
