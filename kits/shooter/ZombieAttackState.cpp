// Attack: stands facing the player and strikes every `attackInterval` seconds (the first
// after half of one); chases again once the player steps a quarter beyond `attackRange`,
// and idles when the player is gone or down.
#include "kits/shooter/ZombieStates.h"

#include <cmath>

#include "engine/core/Object.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

void ZombieStates::enterAttack(ZombieCharacter& z) {
    z.stop();
    z.attackTimer_ = z.attackInterval * 0.5f;
}

void ZombieStates::updateAttack(ZombieCharacter& z, const ZombieSenses& senses) {
    engine::Object* target = senses.target;
    PlayerHealth* health = target ? target->getComponentInParent<PlayerHealth>() : nullptr;
    if (!target || (health && health->isDown())) {
        z.enter(ZombieState::Idle);
        return;
    }
    if (senses.reach > z.attackRange * 1.25f) {
        z.enter(ZombieState::Chase);
        return;
    }
    z.face(target->transform().position());
    z.attackTimer_ -= senses.dt;
    if (z.attackTimer_ <= 0) {
        if (health) health->takeDamage(z.attackDamage);
        z.attackTimer_ += std::fmax(z.attackInterval, 0.05f);
    }
}

}  // namespace kits::shooter
