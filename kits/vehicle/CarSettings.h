// A car's settings: the values scene data, the console, the garage and the saved tuning give
// it, and the figures that follow from them alone. CarController drives by them and keeps
// its running state (CarState) apart.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace kits::vehicle {

// Metres per second squared, as the car's sums take it.
inline constexpr float kGravity = 9.81f;

class CarSettings {
public:
    // --- Tuning: scene data, the console, the game's facade and the saved tuning ---------
    // The setters keep each value within what the car's sums can take; a value that is not
    // finite leaves the old one.
    // Top speed, km/h; the car never goes faster forwards.
    float maxSpeed() const { return maxSpeed_; }
    void setMaxSpeed(float kmh);
    // Peak engine torque, newton metres; the torque curve and the gearing scale with it.
    float engineTorque() const { return engineTorque_; }
    void setEngineTorque(float newtonMetres);
    // Brake torque of all four wheels together at full pedal, newton metres.
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float newtonMetres);
    // How far the wheels turn for a full steering input, as a multiple of the car's own lock.
    float steerMultiplier() const { return steerMultiplier_; }
    void setSteerMultiplier(float multiplier);

    // --- Wheels: scene data, read when the vehicle is built (the grip and the suspension
    // also every step) ------------------------------------------------------------------
    // Wheel objects, e.g. front left, front right, rear left, rear right (any number from 2;
    // those ahead of the object's origin steer). Their centres when the vehicle is built
    // give the layout (the suspension tops `suspensionRestLength` above them), and they are
    // moved with the wheels each frame; give them no colliders. Empty: four wheels from
    // the layout fields below.
    std::vector<engine::Ref<engine::Object>> wheels;
    // Metres between the axles, and between the left and right wheels.
    float wheelbase = 2.6f;
    float track = 1.55f;
    // Height of the wheels' suspension tops relative to the object's origin, metres.
    float wheelHeight = 0.0f;
    float wheelRadius = 0.34f;
    // Suspension travel at rest, metres; stiffness per kilogram of chassis (force =
    // stiffness x compression x mass); damping as a share of critical.
    float suspensionRestLength = 0.25f;
    float suspensionStiffness = 30.0f;
    float suspensionDamping = 0.3f;
    // Tyre grip (Bullet's friction slip, like a friction coefficient).
    float tyreGrip = 2.2f;
    // "front", "rear" or "all".
    std::string drive = "all";
    // Wheel lock at a standstill and at `steerFadeSpeed` km/h and above, degrees.
    float steerAngle = 35.0f;
    float highSpeedSteerAngle = 7.0f;
    float steerFadeSpeed = 150.0f;
    // Air drag area (drag coefficient x frontal area, m²) and rolling resistance coefficient.
    float dragArea = 0.12f;
    float rollingResistance = 0.012f;

    // --- What follows from them -----------------------------------------------------------
    // Greatest wheel lock at `speedKmh`, degrees, with the multiplier applied.
    float steerLockAt(float speedKmh) const;
    // Deceleration the brakes give a car of `massKg` at full pedal, m/s² (bounded by the tyres).
    float brakingDecelerationOf(float massKg) const;
    // How far the brakes outdo the tyres on a car of `massKg`: the deceleration the brake
    // torque alone would give over what the tyres can hold (below 1 the brakes are the limit).
    float brakeReserveOf(float massKg) const;

private:
    float maxSpeed_ = 200.0f;
    float engineTorque_ = 300.0f;
    float brakeTorque_ = 6000.0f;
    float steerMultiplier_ = 1.0f;
};

}  // namespace kits::vehicle
