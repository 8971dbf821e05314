// Holds a car at its maximum speed. It is a Bullet action added to the world after the car's
// raycast vehicle, so it runs inside every step once the wheels have pushed the chassis: the
// chassis' speed along the car is cut back to the limit there, and no step ends above it
// (downhill, pushed by another car, or boosted by a burst of torque).
#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>

namespace engine {
class RaycastVehicle;
}

namespace kits::vehicle {

// Acts on the vehicle's chassis for as long as it has one (a chassis destroyed since leaves
// it doing nothing).
class SpeedGovernor : public btActionInterface {
public:
    explicit SpeedGovernor(const engine::RaycastVehicle& vehicle) : vehicle_(vehicle) {}

    // Metres per second along the chassis' +Z axis; below zero there is no limit.
    void setLimit(float metresPerSecond) { limit_ = metresPerSecond; }
    float limit() const { return limit_; }

    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    const engine::RaycastVehicle& vehicle_;
    float limit_ = -1;
};

}  // namespace kits::vehicle
