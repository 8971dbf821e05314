// CarController: a car on Bullet's raycast vehicle (+Y up, +Z forward, wheels cast down).
//
// The chassis is the object's Rigidbody (its mass and colliders make the car's body; keep
// the object's origin low, it is the centre of mass); the controller adds the wheels, an automatic
// gearbox (Drivetrain), brakes, speed-dependent steering and a speed governor that holds the
// car at its maximum speed. Each physics step it takes its driving demands from:
//   - the runtime's player input (throttle, brake, steer, handbrake) while it is the current
//     player car (VehicleManager) and `canControl` is on;
//   - otherwise what a driver component (AIDriver) handed it with setDriverInput();
// and with `canControl` off it takes neither and comes to a stop under its brakes.
//
// Hooks: becoming active registers a `playerCar` as the current player car at once and loads
// its saved tuning (TuningStore); stopping being active takes it out of the manager and the
// wheels out of the world. The vehicle itself is built on the first step it is needed (the
// rigid body may come to life after this component) and rebuilt if the chassis changes.
// lateUpdate places the wheel objects where the simulation has the wheels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kits/enginesound/RpmSource.h"
#include "kits/vehicle/Drivetrain.h"

namespace engine {
class Object;
class PhysicsBody;
class PhysicsWorld;
class RaycastVehicle;
class Rigidbody;
class Registry;
}  // namespace engine

namespace kits::vehicle {

class SpeedGovernor;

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

class CarController : public engine::Behaviour, public enginesound::RpmSource {
public:
    // --- Tuning: scene data, the console, the game's facade and the saved tuning ---------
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
    // Registers as the current player car whenever it is active.
    bool playerCar() const { return playerCar_; }
    void setPlayerCar(bool playerCar);
    // While off the car takes no driving input and brakes to a stop.
    bool canControl = true;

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

    // --- State, read by the console, the dashboard, the engine sound and the AI ----------
    // Speed along the car, km/h (negative reversing).
    float speedKmh() const;
    // Puts the car in motion along its length at `kmh` (the console's and tests' way to start
    // a run at speed); values beyond ±3600 km/h or not finite are clamped or ignored.
    void setSpeedKmh(float kmh);
    int gear() const { return drivetrain_.gear(); }
    float engineRpm() const override { return drivetrain_.rpm(); }
    float engineLoad() const override { return drivetrain_.load(); }
    // True while it drives on the player's input.
    bool playerDriven() const;
    // Whether the brakes are on beyond the parking hold (a pedal, the handbrake, or a stop
    // while the car takes no control), as of the last step.
    bool braking() const { return braking_; }
    // The current steering angle of the front wheels, degrees (positive right).
    float steeringAngle() const { return steerAngleNow_; }
    // Deceleration the brakes give at full pedal, m/s² (bounded by the tyres).
    float brakingDeceleration() const;
    // How far the brakes outdo the tyres: the deceleration the brake torque alone would
    // give over what the tyres can hold (below 1 the brakes are the limit).
    float brakeReserve() const;
    // Greatest wheel lock at `speedKmh`, degrees, with the multiplier applied.
    float steerLockAt(float speedKmh) const;

    // Puts the car down at a world place and heading, at rest: no speed, no spin, the wheels
    // and the gearbox as after a standstill. Takes effect at once, between physics steps.
    void placeAtRest(engine::Vec3 position, engine::Quat rotation);

    // The demands of a driver other than the player, for the next steps.
    void setDriverInput(const DriveInput& input) { external_ = input; }

    engine::RaycastVehicle* vehicle() const { return vehicle_.get(); }
    engine::PhysicsBody* chassis() const { return chassis_; }
    engine::PhysicsWorld* physicsWorld() const { return world_; }

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    CarController();
    ~CarController() override;

protected:
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    struct WheelObject {
        engine::Ref<engine::Object> object;
        // Its rotation at rest relative to the car.
        engine::Quat restRotation;
    };

    bool ensureVehicle();
    engine::PhysicsBody* rigidBody() const;
    void buildVehicle(engine::PhysicsWorld& world, engine::PhysicsBody& chassis);
    void dropVehicle();
    DriveInput demands() const;
    void applyWheelSettings(float handbrake);
    void applyResistance(float speed);
    float massKg() const;
    void registerIfPlayer();

    float maxSpeed_ = 200.0f;
    float engineTorque_ = 300.0f;
    float brakeTorque_ = 6000.0f;
    float steerMultiplier_ = 1.0f;
    bool playerCar_ = false;

    Drivetrain drivetrain_;
    DriveInput external_;
    float steer_ = 0;
    float steerAngleNow_ = 0;
    bool braking_ = false;
    std::vector<WheelObject> wheelObjects_;
    std::vector<bool> driven_;
    std::vector<bool> front_;

    // The object's rigid body, looked up again once it is gone.
    mutable engine::Ref<engine::Rigidbody> rigidbody_;
    engine::PhysicsWorld* world_ = nullptr;
    engine::PhysicsBody* chassis_ = nullptr;
    std::unique_ptr<engine::RaycastVehicle> vehicle_;
    std::unique_ptr<SpeedGovernor> governor_;
};

}  // namespace kits::vehicle
