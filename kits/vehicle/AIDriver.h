// AIDriver: drives a car (`car`, or else the CarController on its object or above it) round a
// closed loop of waypoints, the children of `waypoints` in order, the last leading back to
// the first. Naming the car lets a driver sit beside a car copied from a template that has
// no driver of its own.
//
// Each physics step, while the car's `canControl` is on:
//   - steers by pure pursuit at a point `lookAhead` metres (more at speed) along the loop;
//   - picks its speed from the bends ahead: each bend allows sqrt(grip x radius), and
//     the car must be able to slow to that with its own brakes (brake torque, mass, tyres)
//     by the time it gets there; never above the car's maximum speed;
//   - drives as hard as the car's brakes let it dare: with brakes that outdo the tyres
//     (CarController::brakeReserve) it takes the bends with more grip than `cornerGrip`,
//     brakes later and looks further ahead, which smooths its line through the bends; with
//     brakes short of the tyres it leaves a margin. So the brake torque a race's level
//     gives its opponents shows in how they drive, not only in how they stop;
//   - watches for a car ahead with a sphere cast and slows to keep its distance, edging to
//     the freer side;
//   - when it has been stuck (pressing on, hardly moving) for a while it reverses a little
//     with the wheels turned the other way, then drives on.
// With the flag off it asks nothing of the car, which then brakes to a stop by itself.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ChildPositions.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace kits::vehicle {

class CarController;

class AIDriver : public engine::Behaviour {
public:
    // The car it drives; empty: the car controller on its own object or the nearest above.
    engine::Ref<CarController> car;
    // Parent of the waypoints, in driving order.
    engine::Ref<engine::Object> waypoints;
    // Metres to the point steered at (at least; it grows with speed).
    float lookAhead = 8.0f;
    // A waypoint counts as reached within this many metres (or once the car is past it).
    float waypointRadius = 5.0f;
    // Sideways acceleration allowed in bends, m/s², with brakes just matching the tyres.
    float cornerGrip = 6.0f;
    // How far ahead it looks for other cars, metres.
    float avoidDistance = 20.0f;

    // State, readable by the console: the waypoint it drives to, waypoints passed so far, and
    // whole loops completed.
    int targetWaypoint = -1;
    int passed = 0;
    int laps() const;

    void start() override;
    void fixedUpdate() override;

private:
    // The waypoints' positions, as a closed loop, and what the speed planning needs of each
    // one: the radius of the bend there (negative where the way runs straight on) and the
    // length of the leg that leaves it, metres.
    struct Path {
        const std::vector<engine::Vec3>& points;
        const std::vector<float>& bendRadius;
        const std::vector<float>& legOut;
        size_t size() const { return points.size(); }
        const engine::Vec3& at(long i) const;
        size_t wrap(long i) const;
    };

    CarController* drivenCar() const;
    Path path() const;
    void pickFirstWaypoint(const Path& path, engine::Vec3 position);
    void advance(const Path& path, engine::Vec3 position);
    engine::Vec3 aimPoint(const Path& path, engine::Vec3 position, float distance) const;
    float plannedSpeed(const Path& path, engine::Vec3 position, const CarController& car) const;
    // How hard the car is driven, from its brakes: 1 with brakes just matching the tyres.
    static float commitment(const CarController& car);

    mutable engine::ChildPositions waypoints_;
    mutable std::vector<float> bendRadius_;
    mutable std::vector<float> legOut_;
    float stuckSeconds_ = 0;
    float recoverSeconds_ = 0;
    float lastSteer_ = 0;
};

}  // namespace kits::vehicle
