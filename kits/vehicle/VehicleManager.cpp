/*
 * Keeps references to player cars in order of registration and finds the current one by walking
 * back from the newest. The free functions go from runtime to scene to manager to car, and a gap
 * at any step comes out as null.
 */
#include "kits/vehicle/VehicleManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "kits/vehicle/CarController.h"

namespace kits::vehicle {

VehicleManager* VehicleManager::of(const engine::Scene& scene) { return scene.service<VehicleManager>(); }

VehicleManager& VehicleManager::ensure(engine::Scene& scene) { return scene.services().emplace<VehicleManager>(); }

// Removing first keeps one entry per car and moves a car registered again to the back: A, B, then
// A leaves B, A.
void VehicleManager::add(CarController& car) {
    remove(car);
    cars_.emplace_back(&car);
}

// Entries whose car is gone are dropped in the same pass.
void VehicleManager::remove(const CarController& car) {
    std::erase_if(cars_, [&](const engine::Ref<CarController>& r) { return r.get() == &car || !r; });
}

// Const so that the lookups can call it, which is why `cars_` is mutable.
void VehicleManager::prune() const {
    std::erase_if(cars_, [](const engine::Ref<CarController>& r) { return !r; });
}

CarController* VehicleManager::current() const {
    // The loop below dereferences each entry unchecked, so the empty ones must go first.
    prune();
    for (auto it = cars_.rbegin(); it != cars_.rend(); ++it) {
        CarController* car = it->get();
        // Deactivation removes a car at once; this guards against any path that missed it.
        if (car->isActiveAndEnabled() && !car->object().destroyPending()) return car;
    }
    return nullptr;
}

size_t VehicleManager::registeredCount() const {
    prune();
    return cars_.size();
}

CarController* currentPlayerCar(engine::Runtime& runtime) {
    engine::Scene* scene = runtime.scene();
    VehicleManager* manager = scene ? VehicleManager::of(*scene) : nullptr;
    return manager ? manager->current() : nullptr;
}

engine::Object* currentPlayerCarObject(engine::Runtime& runtime) {
    CarController* car = currentPlayerCar(runtime);
    return car ? &car->object() : nullptr;
}

nlohmann::json describeCurrentPlayerCar(engine::Runtime& runtime) {
    CarController* car = currentPlayerCar(runtime);
    // Becomes a JSON null, not an empty object.
    if (!car) return nullptr;
    engine::Object& o = car->object();
    engine::Vec3 p = o.transform().position();
    return {{"path", o.path()},
            {"name", o.name()},
            {"speedKmh", car->speedKmh()},
            {"maxSpeed", car->maxSpeed()},
            {"engineTorque", car->engineTorque()},
            {"brakeTorque", car->brakeTorque()},
            {"canControl", car->canControl},
            {"position", {p.x, p.y, p.z}}};
}

}  // namespace kits::vehicle
