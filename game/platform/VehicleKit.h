// The game's view of the vehicle kit.
//
//   - ActiveVehicle: the current player car, looked up afresh from the kit's scene-wide
//     manager by every call (so it is the car shown now, never a stale one). When there is
//     none, reads give 0, false, "" or null and writes, saves and loads do nothing.
//   - Car: any car object (an opponent): maximum speed, brake torque, engine torque and the
//     control flag; a weak view that does nothing once the car is gone.
//   - The dashboard reader: the speed as the dashboard shows it.
//
// Speeds in km/h, torques in newton metres.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kits/vehicle/Dashboard.h"

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace kits::vehicle {
class CarController;
}

namespace game {

// Scene data names the dashboard reader by this type.
using DashboardReader = kits::vehicle::Dashboard;

// The current car as it is at one moment, looked up once: for code that reads several
// things of it at a time, many times a frame (every zombie, every step).
struct ActiveVehicleNow {
    engine::Object* object = nullptr;
    float speedKmh = 0;
    bool canControl = false;

    explicit operator bool() const { return object != nullptr; }
};

class ActiveVehicle {
public:
    explicit ActiveVehicle(engine::Runtime* runtime) : runtime_(runtime) {}

    bool exists() const { return car() != nullptr; }
    explicit operator bool() const { return exists(); }
    // Object, speed and control flag in one look-up; all empty without a car.
    ActiveVehicleNow now() const;

    float maxSpeed() const;
    void setMaxSpeed(float kmh);
    float engineTorque() const;
    void setEngineTorque(float newtonMetres);
    // How far the wheels turn for a full steering input (1: the car's own lock).
    float steerMultiplier() const;
    void setSteerMultiplier(float multiplier);
    // Speed along the car now (negative reversing).
    float speedKmh() const;
    bool canControl() const;
    void setCanControl(bool on);

    // The car's object name ("" without a car), which its saved keys are built from.
    std::string name() const;
    engine::Object* object() const;
    // World position and rotation (zero and identity without a car).
    engine::Vec3 position() const;
    engine::Quat rotation() const;
    engine::Object* parent() const;
    // Puts the car at a world place and heading, standing still.
    void placeAtRest(engine::Vec3 position, engine::Quat rotation);
    // Moves the car to the top of the scene's hierarchy, keeping its place in the world.
    void detachFromParent();

    // Saves the tuned values (maximum speed, engine torque, brake torque) to the
    // preferences store under the car's object name; load puts stored ones back and
    // leaves the car's own value wherever nothing is stored.
    void save();
    void load();
    void saveTuning() { save(); }
    void loadTuning() { load(); }

private:
    kits::vehicle::CarController* car() const;
    engine::Runtime* runtime_;
};

class Car {
public:
    // The car controller on `object` (or the first under it); none for null.
    explicit Car(engine::Object* object);

    bool exists() const { return car() != nullptr; }
    explicit operator bool() const { return exists(); }

    float maxSpeed() const;
    void setMaxSpeed(float kmh);
    float brakeTorque() const;
    void setBrakeTorque(float newtonMetres);
    float engineTorque() const;
    void setEngineTorque(float newtonMetres);
    bool canControl() const;
    void setCanControl(bool on);

private:
    kits::vehicle::CarController* car() const { return car_.get(); }
    engine::Ref<kits::vehicle::CarController> car_;
};

class VehicleKit {
public:
    explicit VehicleKit(engine::Runtime* runtime) : runtime_(runtime) {}
    explicit VehicleKit(engine::Runtime& runtime) : runtime_(&runtime) {}

    ActiveVehicle activeVehicle() const { return ActiveVehicle(runtime_); }
    static Car car(engine::Object* object) { return Car(object); }
    // The speed a dashboard shows, km/h; 0 without one.
    static float dashboardSpeed(const DashboardReader* dashboard);
    static float dashboardSpeed(const engine::Ref<DashboardReader>& dashboard) {
        return dashboardSpeed(dashboard.get());
    }

private:
    engine::Runtime* runtime_;
};

}  // namespace game
