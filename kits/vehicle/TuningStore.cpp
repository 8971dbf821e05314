/*
 * Copies three tuning figures between a car and the preferences store. Saving and loading build
 * their keys the same way, so one finds what the other wrote, and loaded values enter through the
 * car's setters.
 */
#include "kits/vehicle/TuningStore.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/PrefsStore.h"
#include "kits/vehicle/CarController.h"

namespace kits::vehicle {

namespace {

// A car object named Taxi gets `Taxi_MaximumSpeed`; two cars with the same object name share one
// set of values.
std::string keyOf(const CarController& car, std::string_view suffix) {
    std::string key = car.object().name();
    key += suffix;
    return key;
}

template <class Set>
void loadOne(const engine::PrefsStore& store, const std::string& key, Set set) {
    // Without this test a missing key would read as 0, pass the check below and replace the car's
    // own value.
    if (!store.hasKey(key)) return;
    float v = store.getFloat(key, 0.0f);
    if (std::isfinite(v) && v >= 0) set(v);
}

}  // namespace

void saveTuning(engine::PrefsStore& store, const CarController& car) {
    store.setFloat(keyOf(car, kMaxSpeedSuffix), car.maxSpeed());
    store.setFloat(keyOf(car, kEngineTorqueSuffix), car.engineTorque());
    store.setFloat(keyOf(car, kBrakeTorqueSuffix), car.brakeTorque());
}

void loadTuning(const engine::PrefsStore& store, CarController& car) {
    loadOne(store, keyOf(car, kMaxSpeedSuffix), [&](float v) { car.setMaxSpeed(v); });
    loadOne(store, keyOf(car, kEngineTorqueSuffix), [&](float v) { car.setEngineTorque(v); });
    loadOne(store, keyOf(car, kBrakeTorqueSuffix), [&](float v) { car.setBrakeTorque(v); });
}

engine::PrefsStore* prefsOf(engine::Runtime* runtime) {
    engine::PrefsService* prefs = runtime ? runtime->service<engine::PrefsService>() : nullptr;
    return prefs ? &prefs->store() : nullptr;
}

}  // namespace kits::vehicle
