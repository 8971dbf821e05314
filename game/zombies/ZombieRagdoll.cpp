/*
 * Switches the animator off on a car hit and starts a timed sequence that switches it back on.
 */
#include "game/zombies/ZombieRagdoll.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"

namespace game {

void ZombieRagdoll::onCollisionEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kCar) || !anim) return;
    anim->setEnabled(false);
    startSequence(stand());
}

TimedSequence ZombieRagdoll::stand() {
    co_await wait(3.0);
    // Tested again because the animator may have gone during the wait.
    if (anim) anim->setEnabled(true);
}

void registerZombieRagdoll(engine::Registry& r) {
    r.add<ZombieRagdoll>("ZombieRagdoll").field("anim", &ZombieRagdoll::anim);
}

}  // namespace game
