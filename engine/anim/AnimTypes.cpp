/*
 * Registers the animation components by passing one registry to each component's own function.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"

namespace engine {

void registerAnimTypes(Registry& registry) {
    registerAnimator(registry);
    registerRagdoll(registry);
}

}  // namespace engine
