/*
 * Looks up the player and the camera by tag for the zombies of one scene, through two FrameLookup
 * caches that each search the scene again when the frame or the tag changes.
 */
#include "kits/shooter/ShooterService.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "kits/shooter/PlayerTags.h"

namespace kits::shooter {

ShooterService* ShooterService::find(const engine::Scene* scene) {
    return scene ? scene->service<ShooterService>() : nullptr;
}

ShooterService& ShooterService::of(engine::Scene& scene) { return scene.services().emplace<ShooterService>(); }

engine::Object* ShooterService::FrameLookup::get(const engine::Scene& scene, uint64_t atFrame,
                                                 std::string_view wanted) {
    // A search that found nothing is kept as well, so a missing tag costs one search a frame.
    // Passing a different tag within the same frame searches again.
    if (atFrame != frame || wanted != tag) {
        found = scene.findByTag(wanted);
        frame = atFrame;
        tag = std::string(wanted);
    }
    engine::Object* o = found.get();
    // Hidden or gone since the look-up: none this frame.
    return o && o->live() ? o : nullptr;
}

engine::Object* ShooterService::player(const engine::Scene& scene, uint64_t frame, std::string_view tag) {
    return player_.get(scene, frame, tag);
}

engine::Object* ShooterService::mainCamera(const engine::Scene& scene, uint64_t frame) {
    const std::string& tag = playerTags().camera;
    return tag.empty() ? nullptr : camera_.get(scene, frame, tag);
}

}  // namespace kits::shooter
