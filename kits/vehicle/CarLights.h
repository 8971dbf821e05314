// CarLights: the tail lights of a car brighten while it brakes. Each update it asks the
// CarController on its own object whether the brakes are on and, when that changes, gives
// the `brakeLights` objects' renderers `brakeMaterial` (or back `material`).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace kits::vehicle {

class CarController;

class CarLights : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> brakeLights;
    std::string material = "taillight";
    std::string brakeMaterial = "taillight-brake";

    void update() override;

private:
    // The car controller on this object, looked up again once it is gone.
    engine::Ref<CarController> car_;
    // -1 until the first update paints the lights.
    int shown_ = -1;
};

}  // namespace kits::vehicle
