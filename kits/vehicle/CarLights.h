// CarLights: the rear lamps of a car follow what it does. Each update it asks the
// CarController on its own object whether the brakes are on and whether it is in reverse
// gear and, when either changes, gives the `brakeLights` objects' renderers `brakeMaterial`
// (or back `material`) and the `reversingLights` objects' renderers `reversingLitMaterial`
// (or back `reversingMaterial`).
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
    std::vector<engine::Ref<engine::Object>> reversingLights;
    std::string reversingMaterial = "reversing-light";
    std::string reversingLitMaterial = "reversing-light-lit";

    void update() override;

private:
    // The car controller on this object, looked up again once it is gone.
    engine::Ref<CarController> car_;
    // -1 until the first update paints the lamps.
    int braking_ = -1;
    int reversing_ = -1;
};

}  // namespace kits::vehicle
