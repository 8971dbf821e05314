// Frame time of the forward renderer at 1280x720 on whatever GL the machine offers (Mesa's
// software rasteriser on a machine without a GPU): a town-sized draw list of a few thousand
// instances in about 150 mesh-and-material groups, one sun with soft shadows, a main camera
// and a minimap camera. Counters: draw calls and instances per frame.
#include "engine/render/ForwardRenderer.h"
#include "engine/render/GlContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace engine;

struct World {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<ForwardRenderer> renderer;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<Material> materials;
    DrawList list;
    CameraView cameras[2];
    DirectionalLight light;
};

World* world() {
    static World* w = [] {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* s = new World();
        std::string error;
        GlContextOptions options;
        options.hidden = true;
        options.vsync = false;
        s->context = GlContext::create(options, error);
        if (s->context) s->renderer = ForwardRenderer::create(s->context->isEs(), error);
        if (!s->renderer) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return s;
        }
        // 30 shapes x 5 materials = 150 groups.
        for (int i = 0; i < 30; ++i) {
            float k = 0.6f + 0.05f * i;
            MeshData data;
            switch (i % 6) {
                case 0:
                    data = primitives::box({k, k * 1.5f, k});
                    break;
                case 1:
                    data = primitives::cylinder(k * 0.4f, k * 2, 16);
                    break;
                case 2:
                    data = primitives::capsule(k * 0.4f, k * 2, 16, 8);
                    break;
                case 3:
                    data = primitives::sphere(k * 0.5f, 16, 10);
                    break;
                case 4:
                    data = primitives::wheel(k * 0.4f, k * 0.3f, 20);
                    break;
                default:
                    data = primitives::box({k * 3, k * 0.5f, k});
                    break;
            }
            s->meshes.push_back(std::make_unique<Mesh>(data));
        }
        s->meshes.push_back(std::make_unique<Mesh>(primitives::plane(600, 600, 4)));
        for (int i = 0; i < 6; ++i) {
            Material m;
            m.color = {0.3f + 0.1f * i, 0.8f - 0.1f * i, 0.4f + 0.05f * i, 1};
            m.roughness = 0.2f + 0.12f * i;
            s->materials.push_back(m);
        }
        s->list.add(s->meshes.back().get(), &s->materials[5], gfx::Mat4{}, false);
        // 3000 instances on a 60 x 50 grid, 4 m apart, spread over the 150 groups.
        for (int i = 0; i < 3000; ++i) {
            int x = i % 60, z = i / 60;
            int group = (x * 7 + z * 13) % 150;
            s->list.add(s->meshes[group % 30].get(), &s->materials[group / 30],
                        gfx::translateRotateYScale({(x - 30) * 4.0f, 0.8f, z * 4.0f - 20}, i * 17.0f));
        }
        s->cameras[0].world = gfx::lookAtWorld({0, 12, -40}, {0, 0, 40});
        s->cameras[1].world = gfx::lookAtWorld({0, 150, 60}, {0, 0, 60}, {0, 0, 1});
        s->cameras[1].orthographic = true;
        s->cameras[1].orthoHalfHeight = 60;
        s->cameras[1].farZ = 300;
        s->cameras[1].viewport = {0.75f, 0.7f, 0.22f, 0.28f};
        s->cameras[1].depth = 1;
        return s;
    }();
    return w;
}

void frame(benchmark::State& state, int cameraCount, ShadowMode shadows) {
    World* w = world();
    if (!w->renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    w->renderer->setQuality(static_cast<int>(state.range(0)));
    w->light.shadows = shadows;
    const int width = 1280, height = 720;
    // Warm up: the driver compiles shader variants and sizes targets on first use.
    for (int i = 0; i < 3; ++i) {
        w->renderer->render(w->list, std::span(w->cameras, cameraCount), &w->light, width, height);
        glFinish();
    }
    for (auto _ : state) {
        w->renderer->render(w->list, std::span(w->cameras, cameraCount), &w->light, width, height);
        // Wait for the GPU so the time is the frame's, not the queue's.
        glFinish();
        w->context->swap();
    }
    state.counters["drawCalls"] = w->renderer->stats().drawCalls;
    state.counters["instances"] = w->renderer->stats().instances;
    state.counters["shadowDrawCalls"] = w->renderer->stats().shadowDrawCalls;
}

void BM_FrameWithMinimap(benchmark::State& state) { frame(state, 2, ShadowMode::Soft); }
void BM_FrameNoShadows(benchmark::State& state) { frame(state, 1, ShadowMode::None); }

BENCHMARK(BM_FrameWithMinimap)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameNoShadows)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
