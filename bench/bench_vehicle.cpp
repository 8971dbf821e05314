// The vehicle kit's work per physics step with 8 AI cars lapping a loop on a flat ground:
// each car's AIDriver and CarController fixedUpdate and the wheel placement of lateUpdate
// (timed alone, the physics step run untimed in between), and for scale the whole fixed
// step of the frame with Bullet's world step included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/CarController.h"

namespace {

using engine::Vec3;
using kits::vehicle::AIDriver;
using kits::vehicle::CarController;

constexpr float kStep = 0.02f;
constexpr int kCars = 8;

// Builds the track and cars once, then offers the kit's work and the physics step as separate
// calls so that a benchmark can time one without the other.
class Circuit {
public:
    Circuit() {
        runtime_.setScene(std::make_unique<engine::Scene>("bench", 0));
        engine::Scene& scene = *runtime_.scene();
        engine::Object& ground = scene.createObject("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, level with the
        // waypoints.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().setSize({1000, 1, 1000});
        // An oval of 48 waypoints, 160 m by 100 m.
        engine::Object& track = scene.createObject("Track");
        for (int i = 0; i < 48; ++i) {
            // Steps of 7.5 degrees from +Z towards +X: i = 0 gives (0, 0, 50) and i = 12 gives
            // (80, 0, 0).
            float a = 2 * engine::kPi * i / 48;
            scene.createObject("W" + std::to_string(i), &track)
                .transform()
                .setPosition({80 * std::sin(a), 0, 50 * std::cos(a)});
        }
        for (int c = 0; c < kCars; ++c) {
            // Eight cars over the same turn are 45 degrees apart, so car c starts above waypoint
            // 6c. The added 90 degrees of yaw points it roughly along the oval in waypoint order:
            // car 0, at z = 50, faces +X.
            float a = 2 * engine::kPi * c / kCars;
            engine::Object& o = scene.createObject("Car" + std::to_string(c));
            o.transform().setPositionAndRotation({80 * std::sin(a), 0.6f, 50 * std::cos(a)},
                                                 engine::Quat::angleAxis(a * engine::kRadToDeg + 90, Vec3::up()));
            o.addComponent<engine::Rigidbody>().setMass(1400);
            auto& box = o.addComponent<engine::BoxCollider>();
            box.setSize({1.8f, 0.7f, 4.2f});
            box.setCenter({0, 0.3f, 0});
            auto& car = o.addComponent<CarController>();
            for (int w = 0; w < 4; ++w) {
                engine::Object& wheel = scene.createObject("Wheel" + std::to_string(w), &o);
                // Odd wheels go to +X and even ones to -X; the first two sit at the front: w = 1
                // gives (0.78, -0.3, 1.3).
                wheel.transform().setLocalPosition({w % 2 ? 0.78f : -0.78f, -0.3f, w < 2 ? 1.3f : -1.3f});
                car.wheels.emplace_back(&wheel);
            }
            car.setMaxSpeed(200);
            car.setEngineTorque(300);
            auto& ai = o.addComponent<AIDriver>();
            ai.waypoints = &track;
            cars_.push_back(&car);
            drivers_.push_back(&ai);
        }
        // Set before the warm-up so that a frame of kStep spans one fixed step; 200 of them
        // simulate 4 s.
        runtime_.setFixedDeltaTime(kStep);
        // Get them going.
        for (int i = 0; i < 200; ++i) runtime_.frame(kStep);
    }

    // The kit's own part of one step.
    void kitStep() {
        for (int c = 0; c < kCars; ++c) {
            // Each driver runs just before its own car, and wheels are placed only after all cars
            // have updated.
            drivers_[c]->fixedUpdate();
            cars_[c]->fixedUpdate();
        }
        for (CarController* car : cars_) car->lateUpdate();
    }
    void physicsStep() { engine::PhysicsSystem::of(*runtime_.scene()).fixedStep(kStep); }
    void frame() { runtime_.frame(kStep); }
    float meanSpeed() const {
        float s = 0;
        // Absolute values keep a reversing car from cancelling out one going forwards.
        for (CarController* car : cars_) s += std::fabs(car->speedKmh());
        return s / kCars;
    }

private:
    engine::Runtime runtime_;
    // Borrowed pointers: the components live in the scene held by runtime_, so they dangle if that
    // scene is replaced.
    std::vector<CarController*> cars_;
    std::vector<AIDriver*> drivers_;
};

void BM_VehicleUpdate8Cars(benchmark::State& state) {
    Circuit circuit;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        circuit.kitStep();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Moves the cars on between samples without running a whole frame, which would update the
        // kit a second time. Its cost stays out of the result because UseManualTime reports only
        // what SetIterationTime was given.
        circuit.physicsStep();
    }
    state.counters["mean_kmh"] = circuit.meanSpeed();
}
BENCHMARK(BM_VehicleUpdate8Cars)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FixedStepWith8Cars(benchmark::State& state) {
    Circuit circuit;
    for (auto _ : state) circuit.frame();
    // A mean near zero would reveal that the cars had stalled and the timing covered idle
    // vehicles.
    state.counters["mean_kmh"] = circuit.meanSpeed();
}
BENCHMARK(BM_FixedStepWith8Cars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
