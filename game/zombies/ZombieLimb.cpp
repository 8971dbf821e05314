#include "game/zombies/ZombieLimb.h"

#include "engine/core/Registry.h"
#include "game/zombies/zombieSpawn.h"

namespace game {

void ZombieLimb::start() { zombie_ = object().getComponentInParent<zombieSpawn>(); }

void ZombieLimb::onCollisionEnter(engine::Collider& other) {
    if (!zombie_) zombie_ = object().getComponentInParent<zombieSpawn>();
    if (zombieSpawn* z = zombie_.get(); z && z->isActiveAndEnabled()) z->onCollisionEnter(other);
}

void registerZombieLimb(engine::Registry& r) { r.add<ZombieLimb>("ZombieLimb"); }

}  // namespace game
