// Wheel rays for Bullet's raycast vehicle. Bullet's default raycaster takes a trigger under
// a wheel for empty air (it hits the trigger first, then drops the hit), so a car sinks into
// a trigger laid across the road. This one filters by group instead: triggers and
// characters are never seen, nor the car's own chassis.
#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/physics/PhysicsTypes.h"

class btCollisionWorld;
class btCollisionObject;

namespace engine {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    // What wheels stand on by default.
    static constexpr int kDefaultMask = PhysicsGroup::Static | PhysicsGroup::Dynamic | PhysicsGroup::Kinematic;

    VehicleRaycaster(const btCollisionWorld& world, const btCollisionObject* chassis, int mask = kDefaultMask);

    // Returns the hit body (non-null) and fills `result`, or returns null for no ground.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    const btCollisionWorld& world_;
    const btCollisionObject* chassis_;
    int mask_;
};

}  // namespace engine
