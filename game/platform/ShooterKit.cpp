/*
 * Finds the walking player by its tag in the runtime's current scene, and reads its controller and
 * weapon from the object found. `player()` is the one place that does this search, so the other
 * player queries inherit its null result when there is no runtime, scene or tagged object. The
 * static functions work on an object the caller already holds and need no runtime.
 */
#include "game/platform/ShooterKit.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/GameTags.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/ShooterService.h"

namespace game {

engine::Object* ShooterKit::player() const {
    engine::Scene* scene = runtime_ ? runtime_->scene() : nullptr;
    return scene ? scene->findByTag(tags::kWalker) : nullptr;
}

bool ShooterKit::playerOnFoot() const {
    engine::Object* p = player();
    engine::CharacterController* c = p ? p->getComponent<engine::CharacterController>() : nullptr;
    // A player object without a controller counts as not on foot, the same as one whose controller
    // is off.
    return c && c->enabled();
}

Weapon* ShooterKit::playerWeapon() const {
    engine::Object* p = player();
    if (!p) return nullptr;
    // The walker component's answer is final: if it gives null, the children are not searched. The
    // search below serves only a player object without that component.
    if (auto* walker = p->getComponent<kits::shooter::ShooterPlayer>()) return walker->currentWeapon();
    return p->getComponentInChildren<Weapon>();
}

void ShooterKit::setHitHook(HitHook hook) {
    engine::Scene* scene = runtime_ ? runtime_->scene() : nullptr;
    // The hook is handed to the current scene's service and not kept here, so each new scene needs
    // its own call.
    if (scene) kits::shooter::ShooterService::of(*scene).setHitHook(std::move(hook));
}

ZombieCharacter* ShooterKit::zombie(const engine::Object& object) { return object.getComponent<ZombieCharacter>(); }

bool ShooterKit::isDying(const engine::Object& object) {
    ZombieCharacter* z = zombie(object);
    return z && z->isDying();
}

void ShooterKit::startDying(engine::Object& object) {
    if (ZombieCharacter* z = zombie(object)) z->die();
}

engine::NavAgent* ShooterKit::agent(const engine::Object& object) { return object.getComponent<engine::NavAgent>(); }

engine::CharacterController* ShooterKit::controller(const engine::Object& object) {
    return object.getComponent<engine::CharacterController>();
}

engine::Animator* ShooterKit::animator(const engine::Object& object) { return object.getComponent<engine::Animator>(); }

engine::Ragdoll* ShooterKit::ragdoll(const engine::Object& object) { return object.getComponent<engine::Ragdoll>(); }

}  // namespace game
