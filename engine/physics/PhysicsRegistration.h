// Registers the physics components with the registry under their console names:
// Rigidbody, BoxCollider, CapsuleCollider, SphereCollider, MeshCollider, CharacterController.
#pragma once

namespace engine {

class Registry;

void registerPhysicsTypes(Registry& registry);

}  // namespace engine
