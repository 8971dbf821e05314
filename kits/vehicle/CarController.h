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
// Its settings (CarSettings, a base so that scene data and the console name them as its
// own fields) are apart from its running state (CarState).
//
// Hooks: becoming active registers a `playerCar` as the current player car at once and loads
// its saved tuning (TuningStore); stopping being active takes it out of the manager and the
// wheels out of the world. The vehicle itself is built on the first step it is needed (the
// rigid body may come to life after this component) and rebuilt if the chassis changes.
// lateUpdate places the wheel objects where the simulation has the wheels.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kits/enginesound/RpmSource.h"
#include "kits/vehicle/CarSettings.h"
#include "kits/vehicle/CarState.h"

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

class CarController : public engine::Behaviour, public CarSettings, public enginesound::RpmSource {
public:
    // Registers as the current player car whenever it is active.
    bool playerCar() const { return playerCar_; }
    void setPlayerCar(bool playerCar);
    // While off the car takes no driving input and brakes to a stop.
    bool canControl = true;

    // --- State, read by the console, the dashboard, the engine sound and the AI ----------
    // Speed along the car, km/h (negative reversing).
    float speedKmh() const;
    // Puts the car in motion along its length at `kmh` (the console's and tests' way to start
    // a run at speed); values beyond ±3600 km/h or not finite are clamped or ignored.
    void setSpeedKmh(float kmh);
    int gear() const { return state_.drivetrain.gear(); }
    float engineRpm() const override { return state_.drivetrain.rpm(); }
    float engineLoad() const override { return state_.drivetrain.load(); }
    // True while it drives on the player's input.
    bool playerDriven() const;
    // Whether the brakes are on beyond the parking hold (a pedal, the handbrake, or a stop
    // while the car takes no control), as of the last step.
    bool braking() const { return state_.braking; }
    // The current steering angle of the front wheels, degrees (positive right).
    float steeringAngle() const { return state_.steerAngle; }
    // Deceleration the brakes give at full pedal, m/s² (bounded by the tyres).
    float brakingDeceleration() const { return brakingDecelerationOf(massKg()); }
    // How far the brakes outdo the tyres: the deceleration the brake torque alone would
    // give over what the tyres can hold (below 1 the brakes are the limit).
    float brakeReserve() const { return brakeReserveOf(massKg()); }

    // Puts the car down at a world place and heading, at rest: no speed, no spin, the wheels
    // and the gearbox as after a standstill. Takes effect at once, between physics steps.
    void placeAtRest(engine::Vec3 position, engine::Quat rotation);

    // The demands of a driver other than the player, for the next steps.
    void setDriverInput(const DriveInput& input) { state_.driver = input; }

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

    bool playerCar_ = false;
    CarState state_;

    // The vehicle as built from the settings: the wheel objects it moves, and which wheels
    // are driven and which steer.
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
