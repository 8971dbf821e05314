// Wheel rays for Bullet's raycast vehicle. Bullet's default raycaster takes a trigger under
// a wheel for empty air (it hits the trigger first, then drops the hit), so a car sinks into
// a trigger laid across the road. This one filters by group instead: triggers and
// characters are never seen, nor the car's own chassis.
//
// A car casts all its wheel rays in one tick, close together, against a broadphase that does
// not change within the tick. So the first ray of a tick gathers the bodies whose bounds
// meet the car's neighbourhood, walking the broadphase trees as Bullet's ray test walks them;
// each ray then tests those of them whose bounds it passes through, in that order, as
// Bullet's ray test would. The hits are Bullet's own, bit for bit: the same shapes, in the
// same order, chosen by the same bounds test and tested by the same routine.
#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/physics/PhysicsTypes.h"

class btCollisionWorld;
class btCollisionObject;
struct btBroadphaseProxy;

namespace engine {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    // What wheels stand on by default.
    static constexpr int kDefaultMask = PhysicsGroup::Static | PhysicsGroup::Dynamic | PhysicsGroup::Kinematic;

    // `tick` counts the world's internal ticks: the gathered bodies last one tick.
    VehicleRaycaster(const btCollisionWorld& world, const btCollisionObject* chassis, const uint64_t& tick,
                     int mask = kDefaultMask);

    // Returns the hit body (non-null) and fills `result`, or returns null for no ground.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    struct Nearby {
        btDbvtVolume bounds;
        btBroadphaseProxy* proxy;
    };
    // The bodies whose bounds meet `around` or the chassis' bounds grown by `reach`.
    void gather(const btDbvtVolume& around, float reach);

    const btCollisionWorld& world_;
    const btCollisionObject* chassis_;
    const uint64_t& tick_;
    int mask_;
    std::vector<Nearby> nearby_;
    btDbvtVolume region_;
    uint64_t gatheredAt_ = 0;
    bool gathered_ = false;
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine
