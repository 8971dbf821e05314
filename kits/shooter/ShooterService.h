// The shooter kit's state in one scene: the hit hook the game installed, and the walking
// player, looked up by tag at most once a frame for all the zombies that chase it. A scene
// service, so a hook installed by one scene's behaviours ends with that scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Service.h"
#include "kits/shooter/HitInfo.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace kits::shooter {

class ShooterService : public engine::Service {
public:
    static ShooterService* find(const engine::Scene* scene);
    static ShooterService& of(engine::Scene& scene);

    // What a weapon hit does from now on; an empty hook brings back the kit's own handling.
    void setHitHook(HitHook hook) { hook_ = std::move(hook); }
    const HitHook& hitHook() const { return hook_; }

    // The first live object of `scene` tagged `tag`, or null; the answer is kept for the
    // rest of frame `frame`.
    engine::Object* player(const engine::Scene& scene, uint64_t frame, std::string_view tag);
    // The same for the camera tagged as the game's view (PlayerTags::camera), which far zombies
    // are posed by; null when the game named none.
    engine::Object* mainCamera(const engine::Scene& scene, uint64_t frame);

private:
    // An object found by tag, kept for one frame.
    struct FrameLookup {
        std::string tag;
        uint64_t frame = ~0ull;
        engine::Ref<engine::Object> found;

        engine::Object* get(const engine::Scene& scene, uint64_t frame, std::string_view tag);
    };

    HitHook hook_;
    FrameLookup player_;
    FrameLookup camera_;
};

}  // namespace kits::shooter
