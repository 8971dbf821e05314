/*
 * Wraps a chassis body in a Bullet raycast vehicle that the dynamics world runs as an action.
 * Detaching clears both pointers, after which the speed and wheel methods do nothing and a second
 * detach has no effect.
 */
#include "engine/physics/RaycastVehicle.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehicleRaycaster.h"

namespace engine {

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, PhysicsBody& chassis) : world_(&world), chassis_(&chassis) {
    raycaster_ = std::make_unique<VehicleRaycaster>(world.bullet(), &chassis.bullet(), world.ticks_);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis.bullet(), raycaster_.get());
    // Right, up, forward: X, Y, Z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Bullet does not wake a sleeping body for engine force set on its wheels, so the chassis must
    // stay awake.
    chassis.setSleepAllowed(false);
    world.bullet().addAction(vehicle_.get());
}

RaycastVehicle::~RaycastVehicle() { detach(); }

void RaycastVehicle::detach() {
    if (world_) {
        if (chassis_) {
            // The world holds a bare pointer to the action, so it must let go before vehicle_ is
            // freed.
            world_->bullet().removeAction(vehicle_.get());
            chassis_->setSleepAllowed(true);
        }
        world_->vehicles_.erase(this);
    }
    world_ = nullptr;
    chassis_ = nullptr;
}

float RaycastVehicle::forwardSpeedKmh() const {
    if (!chassis_) return 0.0f;
    return 3.6f * chassis_->bullet().getLinearVelocity().dot(vehicle_->getForwardVector());
}

void RaycastVehicle::setForwardSpeedKmh(float kmh) {
    if (!chassis_) return;
    btRigidBody& body = chassis_->bullet();
    // Replaces the whole velocity, vertical part included: 72 km/h becomes 20 m/s along the
    // forward axis.
    body.setLinearVelocity(vehicle_->getForwardVector() * (kmh / 3.6f));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.activate(true);
}

void RaycastVehicle::updateWheelTransforms() {
    if (!chassis_) return;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, true);
}

}  // namespace engine
