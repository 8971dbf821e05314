/*
 * Runs a repeating timed check on a zombie's holder: check ends by starting check2, which waits
 * and starts check again. Each pass sets the zombie's visibility by distance, then its agent by
 * the car's distance, and starts the removal timer if the controller is off.
 */
#include "game/zombies/ZombieOnOff.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/platform/ShooterKit.h"

namespace game {

namespace {

// From here on the zombie sleeps, metres.
constexpr float kWakeDistance = 150.0f;
// At or within this the car stops the zombie's navigation, metres.
constexpr float kCarOnTop = 2.0f;

}  // namespace

void ZombieOnOff::start() { startSequence(check()); }

TimedSequence ZombieOnOff::check() {
    co_await wait(2.0);
    // Leaving here also ends the cycle, since the next pass is started only at the bottom.
    if (!Player || !zombieobj) co_return;
    const engine::Vec3 holder = object().transform().position();
    distance = engine::distance(Player->transform().position(), holder);
    if (distance >= kWakeDistance) zombieobj->hide();
    if (distance < kWakeDistance) zombieobj->show();

    ActiveVehicle car = vehicles().activeVehicle();
    const bool haveCar = car.exists();
    const float carDistance = haveCar ? engine::distance(car.position(), holder) : 0.0f;
    engine::NavAgent* agent = ShooterKit::agent(*zombieobj.get());
    if (haveCar && carDistance <= kCarOnTop && agent) agent->setEnabled(false);
    engine::CharacterController* controller = ShooterKit::controller(*zombieobj.get());
    if (controller && !controller->enabled()) startSequence(deathtime());
    if (haveCar && carDistance > kCarOnTop && agent) agent->setEnabled(true);
    startSequence(check2());
}

TimedSequence ZombieOnOff::check2() {
    co_await wait(1.0);
    startSequence(check());
}

TimedSequence ZombieOnOff::deathtime() {
    co_await wait(5.0);
    // Passes come every 3 s and this wait is 5 s, so a zombie that stays down gets a second timer
    // before the first ends; the test keeps a holder from being destroyed twice.
    if (!object().destroyPending()) scene()->destroy(object());
}

void registerZombieOnOff(engine::Registry& r) {
    r.add<ZombieOnOff>("ZombieOnOff")
        .field("Player", &ZombieOnOff::Player)
        .field("zombieobj", &ZombieOnOff::zombieobj)
        .field("distance", &ZombieOnOff::distance);
}

}  // namespace game
