/*
 * Relays a limb's collisions to the zombie's own handlers, found through its parents and then
 * kept.
 */
#include "game/zombies/ZombieLimb.h"

#include "engine/core/Registry.h"
#include "game/zombies/ZombieRagdoll.h"
#include "game/zombies/zombieSpawn.h"

namespace game {

void ZombieLimb::start() { findZombie(); }

void ZombieLimb::findZombie() {
    // Looks up only what is still missing, so a reference not found at start is tried again on the
    // next collision.
    if (!zombie_) zombie_ = object().getComponentInParent<zombieSpawn>();
    if (!ragdoll_) ragdoll_ = object().getComponentInParent<ZombieRagdoll>();
}

void ZombieLimb::onCollisionEnter(engine::Collider& other) {
    findZombie();
    if (zombieSpawn* z = zombie_.get(); z && z->isActiveAndEnabled()) z->onCollisionEnter(other);
    if (ZombieRagdoll* r = ragdoll_.get(); r && r->isActiveAndEnabled()) r->onCollisionEnter(other);
}

void registerZombieLimb(engine::Registry& r) { r.add<ZombieLimb>("ZombieLimb"); }

}  // namespace game
