// On a limb of a hunt zombie: walking, running and striking swing the limbs out of the
// zombie's capsule, and a body that hits a limb hits the zombie, so the collision is passed on
// to the zombie's rules above it: its zombieSpawn (run-over) and its ZombieRagdoll (limp
// body). The engine tells only the limb's own object, as the limb has a rigid body of its own.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class zombieSpawn;
class ZombieRagdoll;

class ZombieLimb : public GameBehaviour {
public:
    void start() override;
    void onCollisionEnter(engine::Collider& other) override;

private:
    void findZombie();

    engine::Ref<zombieSpawn> zombie_;
    engine::Ref<ZombieRagdoll> ragdoll_;
};

void registerZombieLimb(engine::Registry& r);

}  // namespace game
