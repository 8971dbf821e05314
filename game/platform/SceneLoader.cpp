/*
 * Passes the game's scene loads and template copies on to an engine loader that `loader()` picks
 * at each call, so a `SceneSource` put in the runtime's services takes effect from the next call.
 */
#include "game/platform/SceneLoader.h"

#include "engine/core/Runtime.h"
#include "engine/scene/AsyncSceneLoad.h"
#include "engine/scene/SceneLoader.h"

namespace game {

float AsyncOperation::progress() const { return load_ ? load_->progress() : 0.0f; }

bool AsyncOperation::isDone() const { return load_ && load_->isDone(); }

engine::SceneLoader& SceneLoader::loader() const {
    if (runtime_)
        if (auto* source = runtime_->service<SceneSource>()) return source->loader;
    return engine::SceneLoader::standard();
}

void SceneLoader::loadScene(int buildIndex) {
    if (runtime_) loader().load(*runtime_, buildIndex);
}

AsyncOperation SceneLoader::loadSceneAsync(int buildIndex) {
    // This empty handle never reports done, so code that waits on `isDone()` has to test the
    // handle first.
    if (!runtime_) return {};
    return AsyncOperation(loader().loadAsync(*runtime_, buildIndex));
}

engine::Object* SceneLoader::instantiate(const TemplateRef& t, engine::Vec3 position, engine::Quat rotation,
                                         engine::Object* parent) {
    if (!runtime_ || !runtime_->scene() || t.empty()) return nullptr;
    return loader().instantiate(*runtime_->scene(), t.name, position, rotation, parent);
}

}  // namespace game
