#include "kits/vehicle/CarLights.h"

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "kits/vehicle/CarController.h"

namespace kits::vehicle {

void CarLights::update() {
    CarController* car = car_.get();
    if (!car) car_ = car = object().getComponent<CarController>();
    const int braking = car && car->braking() ? 1 : 0;
    if (braking == shown_) return;
    shown_ = braking;
    for (auto& light : brakeLights) {
        engine::Object* o = light.get();
        if (!o) continue;
        for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>())
            r->setMaterial(braking ? brakeMaterial : material);
    }
}

}  // namespace kits::vehicle
