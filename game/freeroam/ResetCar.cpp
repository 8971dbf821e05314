/*
 * Moves the active car to `spawnpoint`, which a timed look-up replaces once; the key and the
 * widget action share reset().
 */
#include "game/freeroam/ResetCar.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace game {

void ResetCar::start() { startSequence(TimeOn()); }

void ResetCar::update() {
    if (engine::Runtime* rt = runtime(); rt && rt->input().pressed(engine::Action::Reset)) reset();
}

TimedSequence ResetCar::TimeOn() {
    co_await wait(2.0);
    // A reset before this moment uses the scene data's reference, if one is set.
    spawnpoint = scene()->findByName("Reset");
}

void ResetCar::reset() {
    engine::Object* car = vehicles().activeVehicle().object();
    if (!car || !spawnpoint) return;
    // Only the position is written, which is why heading and velocity carry on.
    car->transform().setPosition(spawnpoint->transform().position());
}

void registerResetCar(engine::Registry& r) {
    r.add<ResetCar>("ResetCar").field("spawnpoint", &ResetCar::spawnpoint).op("reset", &ResetCar::reset);
}

}  // namespace game
