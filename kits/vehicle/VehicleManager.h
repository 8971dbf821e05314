// The current player car of a scene: a scene service that player cars register with.
//
// A car controller with `playerCar` set registers the moment it becomes active (enabled and
// live), not at the end of the frame, so whatever runs next in the same step (the garage's
// figures after a car is shown) already sees it. It leaves when it stops being active or is
// destroyed; the current car is then the most recently registered one still live, or none.
// The current car is looked up afresh on every call; nothing holds it between calls.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Service.h"

namespace engine {
class Object;
class Runtime;
class Scene;
}  // namespace engine

namespace kits::vehicle {

class CarController;

class VehicleManager : public engine::Service {
public:
    // The scene's manager, or null before any player car registered there.
    static VehicleManager* of(const engine::Scene& scene);
    static VehicleManager& ensure(engine::Scene& scene);

    // Makes `car` the current player car (again, if it was registered before).
    void add(CarController& car);
    void remove(const CarController& car);
    // The most recently registered car that is still active, or null.
    CarController* current() const;
    // Registered cars still alive, oldest first (for tests and tools).
    size_t registeredCount() const;

private:
    void prune() const;
    mutable std::vector<engine::Ref<CarController>> cars_;
};

// The runtime's current scene's current player car, or null.
CarController* currentPlayerCar(engine::Runtime& runtime);
engine::Object* currentPlayerCarObject(engine::Runtime& runtime);
// null, or {"path","name","speedKmh","maxSpeed","engineTorque","brakeTorque","canControl",
// "position":[x,y,z]} for the console's `vehicle` command.
nlohmann::json describeCurrentPlayerCar(engine::Runtime& runtime);

}  // namespace kits::vehicle
