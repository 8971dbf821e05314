// Wander: walks to a random point within `wanderRadius` of home, then idles again; chases as
// soon as it sees the player.
#include "kits/shooter/ZombieStates.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

namespace {

// A wander that has not arrived after this long gives up, seconds.
constexpr float kWanderGiveUp = 15.0f;

}  // namespace

void ZombieStates::enterWander(ZombieCharacter& z) {
    engine::Runtime& runtime = *z.runtime();
    const float angle = runtime.randomRange(0, 2 * engine::kPi);
    const float reach = std::sqrt(runtime.randomRange(0, 1)) * std::fmax(0.0f, z.wanderRadius);
    z.goTo(z.home_ + engine::Vec3{std::sin(angle) * reach, 0, std::cos(angle) * reach}, z.walkSpeed);
}

void ZombieStates::updateWander(ZombieCharacter& z, const ZombieSenses&) {
    const bool arrived = z.directMove_ ? !z.hasGoal_ : (!z.agent_ || !z.agent_->hasPath());
    if (z.seen_)
        z.enter(ZombieState::Chase);
    else if (arrived || z.stateTime_ > kWanderGiveUp)
        z.enter(ZombieState::Idle);
}

}  // namespace kits::shooter
