/*
 * Binds the kit's components to the names the registry knows them by. Values that go through a
 * getter and setter are added as properties, plain members as fields, and a range applies to the
 * property just before it. The car's entry also carries a validator for sizes that must be above
 * zero.
 */
#include "kits/vehicle/VehicleTypes.h"

#include "engine/core/Registry.h"
#include "engine/core/WorldLimits.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarEffects.h"
#include "kits/vehicle/CarLights.h"
#include "kits/vehicle/Dashboard.h"

namespace kits::vehicle {

namespace {
// The fastest a body may move, in km/h, and a torque far past any engine's, in N·m.
constexpr double kMaxKmh = engine::world::kMaxSpeed * 3.6;
// Bounds engine torque on both sides of zero, but brake torque from 0 up.
constexpr double kMaxTorque = 1e6;
}  // namespace

// The order inside each chain matters: a `range` moved away from its property would bound a
// different one. Speed is bounded on both sides of zero because a reversing car's speed is
// negative.
void registerVehicleKit(engine::Registry& r) {
    r.add<CarController>("CarController")
        // Bounded like the bodies they drive: past these the car's sums overflow.
        .property("maxSpeed", &CarController::maxSpeed, &CarController::setMaxSpeed)
        .range(0, kMaxKmh)
        .property("engineTorque", &CarController::engineTorque, &CarController::setEngineTorque)
        .range(-kMaxTorque, kMaxTorque)
        .property("brakeTorque", &CarController::brakeTorque, &CarController::setBrakeTorque)
        .range(0, kMaxTorque)
        .field("canControl", &CarController::canControl)
        .property("speedKmh", &CarController::speedKmh, &CarController::setSpeedKmh)
        .range(-kMaxKmh, kMaxKmh)
        .property("steerMultiplier", &CarController::steerMultiplier, &CarController::setSteerMultiplier)
        .range(-100, 100)
        .property("playerCar", &CarController::playerCar, &CarController::setPlayerCar)
        .field("wheels", &CarController::wheels)
        .field("wheelbase", &CarController::wheelbase)
        .field("track", &CarController::track)
        .field("wheelHeight", &CarController::wheelHeight)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("suspensionRestLength", &CarController::suspensionRestLength)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .field("suspensionDamping", &CarController::suspensionDamping)
        .field("tyreGrip", &CarController::tyreGrip)
        .choice("drive", &CarController::drive, {"front", "rear", "all"})
        .field("steerAngle", &CarController::steerAngle)
        .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .field("steerFadeSpeed", &CarController::steerFadeSpeed)
        .field("dragArea", &CarController::dragArea)
        .field("rollingResistance", &CarController::rollingResistance)
        .validate([](const engine::Json& c, engine::FieldCheck& check) {
            // Sizes the wheels cannot work with are bad content, not a car that falls apart.
            const std::string base = check.pointer;
            // Zero fails along with negatives: a `wheelRadius` of 0 or -0.3 is refused, 0.01
            // passes.
            for (const char* name :
                 {"wheelRadius", "suspensionRestLength", "suspensionStiffness", "wheelbase", "track"}) {
                // Absent or non-numeric values are passed over, so the conversion below meets only
                // a number that is present.
                if (!c.contains(name) || !c[name].is_number()) continue;
                if (c[name].get<double>() <= 0) {
                    // Points the failure at the field itself, so `/objects/0/components/1` becomes
                    // `/objects/0/components/1/wheelRadius`. Building it from `base` each time
                    // keeps a second bad field from being appended to the path of the first.
                    check.pointer = base + "/" + name;
                    check.fail("must be greater than 0");
                }
            }
            // `check` belongs to the caller, so its pointer is put back to the component;
            // otherwise it would still name the last field that failed.
            check.pointer = base;
        });

    r.add<CarEffects>("CarEffects").field("exhaust", &CarEffects::exhaust);

    r.add<CarLights>("CarLights")
        .field("brakeLights", &CarLights::brakeLights)
        .field("material", &CarLights::material)
        .field("brakeMaterial", &CarLights::brakeMaterial)
        .field("reversingLights", &CarLights::reversingLights)
        .field("reversingMaterial", &CarLights::reversingMaterial)
        .field("reversingLitMaterial", &CarLights::reversingLitMaterial);

    r.add<Dashboard>("Dashboard").field("speedKmh", &Dashboard::speedKmh).field("response", &Dashboard::response);

    // `laps` can be read but not set through the registry, while `targetWaypoint` and `passed` are
    // ordinary fields.
    r.add<AIDriver>("AIDriver")
        .field("car", &AIDriver::car)
        .field("waypoints", &AIDriver::waypoints)
        .field("lookAhead", &AIDriver::lookAhead)
        .field("waypointRadius", &AIDriver::waypointRadius)
        .field("cornerGrip", &AIDriver::cornerGrip)
        .field("avoidDistance", &AIDriver::avoidDistance)
        .field("targetWaypoint", &AIDriver::targetWaypoint)
        .field("passed", &AIDriver::passed)
        .readOnly("laps", &AIDriver::laps);
}

}  // namespace kits::vehicle
