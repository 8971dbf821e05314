/*
 * Waits, then sets the car's rotation once, replacing whatever turn it has by then.
 */
#include "game/freeroam/Offholder.h"

#include "engine/core/Registry.h"

namespace game {

void Offholder::start() { startSequence(offolder()); }

TimedSequence Offholder::offolder() {
    co_await wait(time);
    // Looked up after the wait, so a car spawned during the delay is found.
    engine::Object* car = vehicles().activeVehicle().object();
    if (!car) co_return;
    // The casts are needed because brace initialisation rejects int32_t to float as narrowing.
    engine::Vec3 degrees{static_cast<float>(rotateX), static_cast<float>(rotateY), static_cast<float>(rotateZ)};
    car->transform().setRotation(engine::Quat::fromEuler(degrees));
}

void registerOffholder(engine::Registry& r) {
    r.add<Offholder>("Offholder")
        .field("time", &Offholder::time)
        .field("rotateX", &Offholder::rotateX)
        .field("rotateY", &Offholder::rotateY)
        .field("rotateZ", &Offholder::rotateZ);
}

}  // namespace game
