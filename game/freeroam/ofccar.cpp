#include "game/freeroam/ofccar.h"

#include "engine/core/Registry.h"

namespace game {

namespace {

// Beyond this many metres from the car the object is off.
constexpr float kFar = 100.0f;

}  // namespace

void ofccar::update() {
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car || !igrok) return;
    dist = engine::distance(car.position(), igrok->transform().position());
    bool on = dist <= kFar;
    igrok->setActive(on);
    if (rend) rend->setEnabled(on);
}

void registerofccar(engine::Registry& r) {
    r.add<ofccar>("ofccar").field("igrok", &ofccar::igrok).field("rend", &ofccar::rend).field("dist", &ofccar::dist);
}

}  // namespace game
