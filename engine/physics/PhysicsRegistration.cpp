/*
 * Fans one call out to the separate registration functions of the rigid body, the colliders and
 * the character controller; a new component type needs its own call in this list.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsTypes(Registry& registry) {
    registerRigidbody(registry);
    registerBoxCollider(registry);
    registerCapsuleCollider(registry);
    registerSphereCollider(registry);
    registerMeshCollider(registry);
    registerCharacterController(registry);
}

}  // namespace engine
