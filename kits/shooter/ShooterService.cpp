#include "kits/shooter/ShooterService.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace kits::shooter {

ShooterService* ShooterService::find(const engine::Scene* scene) {
    return scene ? scene->service<ShooterService>() : nullptr;
}

ShooterService& ShooterService::of(engine::Scene& scene) { return scene.services().emplace<ShooterService>(); }

engine::Object* ShooterService::player(const engine::Scene& scene, uint64_t frame, std::string_view tag) {
    if (frame != frame_ || tag != tag_) {
        player_ = scene.findByTag(tag);
        frame_ = frame;
        tag_ = std::string(tag);
    }
    engine::Object* p = player_.get();
    // Hidden or gone since the look-up: none this frame.
    return p && p->live() ? p : nullptr;
}

}  // namespace kits::shooter
