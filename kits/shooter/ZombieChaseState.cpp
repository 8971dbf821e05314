// Chase: runs at the player while it is seen, and on to the place it was last seen for
// `memorySeconds` after losing it; attacks once within `attackRange` of a player in sight.
#include "kits/shooter/ZombieStates.h"

#include "engine/core/Math.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

namespace {

// Seconds between new routes while chasing, and metres the quarry must move to force one.
constexpr float kRepathSeconds = 0.5f;
constexpr float kRepathDistance = 1.0f;

}  // namespace

void ZombieStates::enterChase(ZombieCharacter& z) { z.repathTimer_ = 0; }

void ZombieStates::updateChase(ZombieCharacter& z, const ZombieSenses& senses) {
    if (z.seen_ && senses.reach <= z.attackRange) {
        z.enter(ZombieState::Attack);
    } else if (z.time().time - z.lastSeenTime_ > z.memorySeconds) {
        z.enter(ZombieState::Idle);
    } else {
        z.repathTimer_ -= senses.dt;
        if (z.repathTimer_ <= 0 || !z.hasGoal_ || engine::distance(z.goal_, z.lastSeen_) > kRepathDistance) {
            z.goTo(z.lastSeen_, z.runSpeed);
            z.repathTimer_ = kRepathSeconds;
        }
    }
}

}  // namespace kits::shooter
