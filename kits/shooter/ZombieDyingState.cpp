// Dying: the controller and the agent are switched off and the ragdoll takes the body, going
// on at the speed the zombie had (an animator alone is switched off). Nothing brings a dying
// zombie back.
#include "kits/shooter/ZombieStates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

void ZombieStates::enterDying(ZombieCharacter& z) {
    engine::Object& body = z.object();
    if (!z.controller_) z.controller_ = body.getComponent<engine::CharacterController>();
    if (!z.agent_) z.agent_ = body.getComponent<engine::NavAgent>();
    if (!z.ragdoll_) z.ragdoll_ = body.getComponent<engine::Ragdoll>();
    if (!z.animator_) z.animator_ = body.getComponent<engine::Animator>();
    z.state_ = ZombieState::Dying;
    z.hasGoal_ = false;
    engine::Vec3 velocity;
    if (engine::NavAgent* agent = z.agent_.get()) {
        velocity = agent->velocity();
        agent->resetPath();
        agent->setEnabled(false);
    }
    if (engine::CharacterController* cc = z.controller_.get()) {
        if (z.directMove_) velocity = cc->velocity();
        cc->setEnabled(false);
    }
    if (engine::Ragdoll* ragdoll = z.ragdoll_.get())
        ragdoll->releaseWith(velocity);
    else if (engine::Animator* animator = z.animator_.get())
        animator->setEnabled(false);
}

}  // namespace kits::shooter
