// What a car controller carries from one physics step to the next: the driver's demands,
// the gearbox, the steering wheel and whether the brakes are on. Kept apart from the
// car's settings (CarSettings), which only scene data, the console and the tuning change.
#pragma once

#include "kits/vehicle/Drivetrain.h"

namespace kits::vehicle {

// What a driver asks of the car for one step.
struct DriveInput {
    // 0..1: accelerate in the direction of travel (or pull away forwards).
    float throttle = 0;
    // 0..1: brake while moving, reverse once (nearly) stopped.
    float brake = 0;
    // -1..1: full left to full right (+X).
    float steer = 0;
    // 0..1: locks the rear wheels.
    float handbrake = 0;
    // Whether holding the brake at a standstill engages reverse (the player's pedals do;
    // a driver that only wants to stop clears it).
    bool brakeReverses = true;
};

struct CarState {
    // The demands of a driver other than the player, for the next steps.
    DriveInput driver;
    Drivetrain drivetrain;
    // The steering wheel, -1..1, as it turns at its finite rate towards the demand, and the
    // front wheels' angle it gives at the last step's speed, degrees (positive right).
    float steer = 0;
    float steerAngle = 0;
    // Whether the brakes were on beyond the parking hold at the last step.
    bool braking = false;

    // At rest: as after a standstill, the wheel straight.
    void reset() {
        drivetrain.reset();
        steer = steerAngle = 0;
    }
};

}  // namespace kits::vehicle
