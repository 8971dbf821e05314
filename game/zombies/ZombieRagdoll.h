// A character that goes limp when the car ("Player") hits it, at any speed: its animator is
// switched off, and on again 3 s of game time later (`stand`).
#pragma once

#include "engine/anim/Animator.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ZombieRagdoll : public GameBehaviour {
public:
    engine::Ref<engine::Animator> anim;

    TimedSequence stand();

    void onCollisionEnter(engine::Collider& other) override;
};

void registerZombieRagdoll(engine::Registry& r);

}  // namespace game
