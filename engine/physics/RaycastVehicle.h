// A Bullet raycast vehicle on a chassis body, set up for +Y up with wheels that ignore
// triggers (VehicleRaycaster). The vehicle kit adds the wheels and drives it through
// bullet(): with +Z forward use wheel direction (0,-1,0) and axle (-1,0,0). Destroying it, or
// its chassis, takes it out of the world.
#pragma once

#include <memory>

class btRaycastVehicle;

namespace engine {

class PhysicsWorld;
class PhysicsBody;
class VehicleRaycaster;

class RaycastVehicle {
public:
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    btRaycastVehicle& bullet() { return *vehicle_; }
    // Null once the chassis has been destroyed (the vehicle then does nothing).
    PhysicsBody* chassis() const { return chassis_; }
    // Speed along the chassis' forward axis, km/h (sideways and vertical motion left out).
    float forwardSpeedKmh() const;
    // Sets the chassis moving along its forward axis at `kmh` (negative: backwards); its
    // turning and sideways motion stop.
    void setForwardSpeedKmh(float kmh);
    // Call after each step, before wheel transforms are read for drawing.
    void updateWheelTransforms();

private:
    friend class PhysicsWorld;
    RaycastVehicle(PhysicsWorld& world, PhysicsBody& chassis);
    void detach();

    PhysicsWorld* world_;
    PhysicsBody* chassis_;
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace engine
