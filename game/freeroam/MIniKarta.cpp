/*
 * Keeps this object above whatever `player` refers to: start() finds the arrow, startfind() ties
 * it to the car once, and lateUpdate() follows it each frame.
 */
#include "game/freeroam/MIniKarta.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace game {

void MIniKarta::start() {
    player = scene()->findByTag("Strelka");
    startSequence(startfind());
}

TimedSequence MIniKarta::startfind() {
    co_await wait(2.1);
    engine::Object* car = vehicles().activeVehicle().object();
    // With no car by now the arrow keeps its old parent, and there is no second try.
    if (!player || !car) co_return;
    // Keeping the world position leaves the arrow where it was, so the next line has to move it to
    // the car.
    player->setParent(car, true);
    player->transform().setPosition(car->transform().position());
}

void MIniKarta::lateUpdate() {
    if (!player) return;
    object().transform().setPosition(player->transform().position() + engine::Vec3::up() * distance);
}

void MIniKarta::playerArrow() {
    if (player && playerFull) player->setParent(playerFull.get(), true);
}

void registerMIniKarta(engine::Registry& r) {
    r.add<MIniKarta>("MIniKarta")
        .field("player", &MIniKarta::player)
        .field("playerFull", &MIniKarta::playerFull)
        .field("distance", &MIniKarta::distance)
        .op("playerArrow", &MIniKarta::playerArrow);
}

}  // namespace game
