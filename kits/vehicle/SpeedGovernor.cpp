/*
 * Trims just the part of the chassis' velocity that lies along its own forward axis; motion across
 * that axis is kept.
 */
#include "kits/vehicle/SpeedGovernor.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RaycastVehicle.h"

namespace kits::vehicle {

void SpeedGovernor::updateAction(btCollisionWorld*, btScalar) {
    engine::PhysicsBody* chassis = vehicle_.chassis();
    if (limit_ < 0 || !chassis || chassis->isKinematic()) return;
    btRigidBody& body = chassis->bullet();
    btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    btVector3 velocity = body.getLinearVelocity();
    btScalar along = velocity.dot(forward);
    // With a limit of 50 and 53 along the axis, 3 is taken off; reversing makes `along` negative,
    // so it is never cut.
    if (along > limit_) body.setLinearVelocity(velocity - forward * (along - limit_));
}

}  // namespace kits::vehicle
