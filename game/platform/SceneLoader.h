// The game's view of the scene loader: replacing loads by build index, at once or in the
// background with a handle that reports progress (0 to 0.9 while loading) and completion.
// The switch happens at the end of a frame; nothing holds it back.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/scene/SceneLoader.h"
#include "game/platform/TemplateRef.h"

namespace engine {
class Object;
class Runtime;
class AsyncSceneLoad;
}  // namespace engine

namespace game {

// A handle to a background load; an empty handle reports progress 0 and not done.
class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<const engine::AsyncSceneLoad> load) : load_(std::move(load)) {}
    float progress() const;
    bool isDone() const;
    explicit operator bool() const { return static_cast<bool>(load_); }

private:
    std::shared_ptr<const engine::AsyncSceneLoad> load_;
};

// Content other than the game's own (a test fixture's folder): put one in the runtime's
// services and the facade loads from it.
struct SceneSource : engine::Service {
    explicit SceneSource(engine::ContentDir dir) : loader(std::move(dir)) {}
    engine::SceneLoader loader;
};

class SceneLoader {
public:
    explicit SceneLoader(engine::Runtime* runtime) : runtime_(runtime) {}
    // Replaces the current scene at the end of this frame, without progress reporting.
    void loadScene(int buildIndex);
    // Starts a background replacing load.
    AsyncOperation loadSceneAsync(int buildIndex);
    // A copy of a template at a world position and rotation, top level or under `parent`;
    // null when there is no running scene or the template cannot be made.
    engine::Object* instantiate(const TemplateRef& t, engine::Vec3 position, engine::Quat rotation,
                                engine::Object* parent = nullptr);

private:
    engine::SceneLoader& loader() const;
    engine::Runtime* runtime_;
};

}  // namespace game
