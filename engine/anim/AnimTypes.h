// Registers the animation components with the registry: Animator and Ragdoll.
#pragma once

namespace engine {

class Registry;

void registerAnimTypes(Registry& registry);

}  // namespace engine
