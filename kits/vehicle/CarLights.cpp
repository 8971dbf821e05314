/*
 * Reduces the car's braking and gear to 0 or 1 each update and repaints a lamp group only when its
 * value differs from the one last shown.
 */
#include "kits/vehicle/CarLights.h"

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "kits/vehicle/CarController.h"

namespace kits::vehicle {

namespace {

// Gives every renderer of `lamps` and their children `material`, when `on` has changed from
// what `shown` holds.
void showLamps(std::vector<engine::Ref<engine::Object>>& lamps, int on, int& shown, const std::string& material) {
    if (on == shown) return;
    // Stored before the loop, so a lamp skipped here gets no second try until the state changes
    // again.
    shown = on;
    for (auto& lamp : lamps) {
        engine::Object* o = lamp.get();
        if (!o) continue;
        for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>()) r->setMaterial(material);
    }
}

}  // namespace

void CarLights::update() {
    CarController* car = car_.get();
    if (!car) car_ = car = object().getComponent<CarController>();
    // Without a controller both states are 0, which still differs from the initial -1, so the
    // unlit materials get painted once.
    const int braking = car && car->braking() ? 1 : 0;
    const int reversing = car && car->gear() < 0 ? 1 : 0;
    showLamps(brakeLights, braking, braking_, braking ? brakeMaterial : material);
    showLamps(reversingLights, reversing, reversing_, reversing ? reversingLitMaterial : reversingMaterial);
}

}  // namespace kits::vehicle
