// The zombie hunt's behaviours, registered for scene data and the console.
#include "engine/core/Registry.h"
#include "game/zombies/OnOff.h"
#include "game/zombies/TrigZombieDeath.h"
#include "game/zombies/WeaponAmmo.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieLimb.h"
#include "game/zombies/ZombieOnOff.h"
#include "game/zombies/ZombieRagdoll.h"
#include "game/zombies/volni.h"
#include "game/zombies/zombieSpawn.h"

namespace game {

// Each call adds one class under a fixed name, along with the fields, operations or static state
// it exposes. A new hunt behaviour needs its own call here, or this function leaves it unknown to
// the registry.
void registerZombiesBehaviours(engine::Registry& r) {
    registerZombie(r);
    registerOnOff(r);
    registervolni(r);
    registerzombieSpawn(r);
    registerZombieLimb(r);
    registerZombieOnOff(r);
    registerTrigZombieDeath(r);
    registerZombieRagdoll(r);
    registerWeaponAmmo(r);
}

}  // namespace game
