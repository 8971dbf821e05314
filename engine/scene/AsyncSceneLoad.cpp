#include "engine/scene/AsyncSceneLoad.h"

#include "engine/core/Scene.h"

namespace engine {

AsyncSceneLoad::~AsyncSceneLoad() = default;

float AsyncSceneLoad::progress() const {
    if (switched()) return 1.0f;
    if (hideProgress_) return 0.0f;  // until switched: the worker's pace must not show
    return progress_.value.load(std::memory_order_acquire);
}

std::vector<std::string> AsyncSceneLoad::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

}  // namespace engine
