/*
 * Tunes the seven opponents to a chosen level and releases them at the start of the race. The four
 * level operations differ only in the row they give `apply`, which writes it to the cars and then
 * records the level's number. `activecar` starts the delayed release in `gogo` and prepares the
 * player's car. Both paths take the cars from `opponents()`, so its order decides which ones are
 * reached before a missing car.
 */
#include "game/racing/AIDIFFICULT.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "kits/enginesound/EngineSound.h"

namespace game {

// The values fill `Level` by position, so reordering its fields would silently swap torques and
// speeds.
void AIDIFFICULT::Low() { apply({135, 4500, 85, 1}); }
void AIDIFFICULT::normal() { apply({240, 6000, 180, 2}); }
void AIDIFFICULT::high() { apply({260, 8000, 230, 3}); }
void AIDIFFICULT::hard() { apply({320, 12000, 300, 4}); }

std::array<engine::Object*, 7> AIDIFFICULT::opponents() const {
    return {Ai1.get(), Ai2.get(), Ai3.get(), Ai4.get(), Ai5.get(), Ai6.get(), Ai7.get()};
}

// One value at a time over all seven cars, as the buttons always have: a missing car stops
// the operation part-way, with the earlier writes kept.
void AIDIFFICULT::apply(const Level& level) {
    // With Ai4 missing, for example, Ai1 to Ai3 get the new maximum speed and the call ends there,
    // before any torque is written.
    const auto cars = opponents();
    for (engine::Object* o : cars) {
        Car car(o);
        if (!car) return;
        car.setMaxSpeed(level.maxSpeed);
    }
    for (engine::Object* o : cars) {
        Car car(o);
        if (!car) return;
        car.setBrakeTorque(level.brakeTorque);
    }
    for (engine::Object* o : cars) {
        Car car(o);
        if (!car) return;
        car.setEngineTorque(level.engineTorque);
    }
    Difficult = level.number;
}

void AIDIFFICULT::activecar() {
    // Started before the player's car is looked up, so the opponents are released even when there
    // is none.
    startSequence(gogo());
    ActiveVehicle player = vehicles().activeVehicle();
    if (!player) return;
    player.detachFromParent();
    if (!scene()) return;
    // The spawner's chosen model may play already: then it stays the only voice.
    kits::enginesound::switchOnEngineSound(*scene());
}

TimedSequence AIDIFFICULT::gogo() {
    co_await wait(5.0);
    // The cars are read after the wait, so one destroyed during it shows as missing instead of
    // leaving a dangling pointer.
    for (engine::Object* o : opponents()) {
        Car car(o);
        if (!car) co_return;
        car.setCanControl(true);
    }
}

void registerAIDIFFICULT(engine::Registry& r) {
    r.add<AIDIFFICULT>("AIDIFFICULT")
        .field("Ai1", &AIDIFFICULT::Ai1)
        .field("Ai2", &AIDIFFICULT::Ai2)
        .field("Ai3", &AIDIFFICULT::Ai3)
        .field("Ai4", &AIDIFFICULT::Ai4)
        .field("Ai5", &AIDIFFICULT::Ai5)
        .field("Ai6", &AIDIFFICULT::Ai6)
        .field("Ai7", &AIDIFFICULT::Ai7)
        .op("Low", &AIDIFFICULT::Low)
        .op("normal", &AIDIFFICULT::normal)
        .op("high", &AIDIFFICULT::high)
        .op("hard", &AIDIFFICULT::hard)
        .op("activecar", &AIDIFFICULT::activecar)
        .staticField("Difficult", &shared::Difficult);
}

}  // namespace game
