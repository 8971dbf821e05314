// Garage pieces for the garage's tests: player cars (the vehicle kit's real car controller,
// no chassis needed for the garage) with engine models and a body, on a fixture's scene.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

namespace garage_test {

// A player car named `name` with its scene-data top speed and torque; hidden cars register
// as the current player car when shown.
inline kits::vehicle::CarController& addCar(testing_support::SceneFixture& f, const char* name, float maxSpeed,
                                            float torque, bool shown = true, engine::Object* parent = nullptr) {
    engine::Object& o = f.create(name, parent);
    if (!shown) o.hide();
    auto& car = o.addComponent<kits::vehicle::CarController>();
    car.setMaxSpeed(maxSpeed);
    car.setEngineTorque(torque);
    car.setPlayerCar(true);
    return car;
}

// An "Engines" holder under `car` with one renderer per entry of `on` (their switched-on
// states), in model order.
inline std::vector<engine::Renderer*> addEngineModels(testing_support::SceneFixture& f, engine::Object& car,
                                                      std::vector<bool> on) {
    engine::Object& holder = f.create("Engines", &car);
    holder.setTag("Engines");
    std::vector<engine::Renderer*> models;
    for (size_t i = 0; i < on.size(); ++i) {
        auto& r = f.create(("Model" + std::to_string(i)).c_str(), &holder).addComponent<engine::Renderer>();
        r.setEnabled(on[i]);
        models.push_back(&r);
    }
    return models;
}

inline std::vector<bool> enabledStates(const std::vector<engine::Renderer*>& rs) {
    std::vector<bool> out;
    for (auto* r : rs) out.push_back(r->enabled());
    return out;
}

// A file in the test's temporary folder (a store and its journal files), removed before
// and after.
struct TempFile {
    explicit TempFile(const std::string& name) : path(::testing::TempDir() + "drivetown_garage_" + name) {
        removeAll();
    }
    ~TempFile() { removeAll(); }
    void removeAll() const {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    }
    std::string path;
};

}  // namespace garage_test
