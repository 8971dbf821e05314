// A runtime with one running scene, stepped by the real frame loop at a fixed frame length.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoadService.h"

namespace testing_support {

class SceneFixture {
public:
    explicit SceneFixture(float frameSeconds = 1.0f / 60.0f) : dt(frameSeconds) {
        runtime.setScene(std::make_unique<engine::Scene>("fixture", 0));
        // Background loads switch at the end of the frame that starts them, whatever the
        // machine's speed.
        engine::SceneLoadService::of(runtime).setDeterministic(true);
    }
    engine::Scene& scene() { return *runtime.scene(); }
    // A store for the run: ":memory:" keeps nothing; a file path persists.
    engine::PrefsStore& usePrefs(const std::string& path = ":memory:") {
        auto opened = engine::PrefsStore::open(path);
        return runtime.services().emplace<engine::PrefsService>(std::move(opened.store)).store();
    }
    engine::PrefsStore& prefs() { return runtime.service<engine::PrefsService>()->store(); }
    // The game's materials and shapes, as the game loads them before any scene; the
    // problems found in their files (none for the shipped content).
    std::vector<std::string> useContentAssets() {
        auto& assets = runtime.services().emplace<engine::RenderAssets>();
        const engine::ContentDir content = engine::ContentDir::standard();
        std::vector<std::string> problems;
        assets.loadMaterials(content.materials(), problems);
        assets.loadShapes(content.shapes(), problems);
        return problems;
    }
    engine::Object& create(const char* name, engine::Object* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.frame(dt);
    }
    // Runs ceil(seconds / dt) frames.
    void run(double seconds) { frames(static_cast<int>(std::ceil(seconds / dt - 1e-9))); }
    // Runs frames until `done` holds or `seconds` pass; whether it held.
    template <class Done>
    bool runUntil(double seconds, Done done) {
        const int n = static_cast<int>(seconds / dt);
        for (int i = 0; i < n; ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }

    engine::Runtime runtime;
    float dt;
};

}  // namespace testing_support
