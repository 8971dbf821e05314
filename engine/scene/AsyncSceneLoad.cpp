#include "engine/scene/AsyncSceneLoad.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

AsyncSceneLoad::~AsyncSceneLoad() = default;

float AsyncSceneLoad::progress() const {
    if (switched()) return 1.0f;
    if (hideProgress_) return 0.0f;  // until switched: the worker's pace must not show
    const float p = progress_.value.load(std::memory_order_acquire);
    // The worker says 0.9 a moment before it hands the scene over; 0.9 means handed over,
    // so that the frame after it sees the load built.
    return state_.load(std::memory_order_acquire) == Loading ? std::min(p, SceneDocument::kBuilt) : p;
}

std::vector<std::string> AsyncSceneLoad::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

}  // namespace engine
