// Idle: stands for a few seconds, then wanders; chases as soon as it sees the player.
#include "kits/shooter/ZombieStates.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

void ZombieStates::enterIdle(ZombieCharacter& z) {
    z.stop();
    z.idleFor_ = z.runtime()->randomRange(z.idleSecondsMin, std::fmax(z.idleSecondsMin, z.idleSecondsMax) + 1e-3f);
}

void ZombieStates::updateIdle(ZombieCharacter& z, const ZombieSenses&) {
    if (z.seen_)
        z.enter(ZombieState::Chase);
    else if (z.stateTime_ >= z.idleFor_)
        z.enter(ZombieState::Wander);
}

}  // namespace kits::shooter
