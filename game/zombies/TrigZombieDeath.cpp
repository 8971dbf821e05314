/*
 * Switches the zombie's character controller off when the car enters at speed and on again when it
 * leaves; zombieSpawn and ZombieOnOff read a disabled controller as a zombie that is down.
 */
#include "game/zombies/TrigZombieDeath.h"

#include "engine/core/Registry.h"
#include "engine/physics/CharacterController.h"
#include "game/GameTags.h"
#include "game/platform/ShooterKit.h"

namespace game {

namespace {

// Least car speed that knocks the zombie down, km/h.
constexpr float kKnockDownKmh = 10.0f;

}  // namespace

void TrigZombieDeath::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kCar)) return;
    ActiveVehicle car = vehicles().activeVehicle();
    // The negated test also turns away a speed that is not a number; exactly 10 km/h knocks down.
    if (!car || !(car.speedKmh() >= kKnockDownKmh)) return;
    if (engine::CharacterController* controller = ShooterKit::controller(object())) controller->setEnabled(false);
}

void TrigZombieDeath::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(tags::kCar)) return;
    if (engine::CharacterController* controller = ShooterKit::controller(object())) controller->setEnabled(true);
}

void registerTrigZombieDeath(engine::Registry& r) { r.add<TrigZombieDeath>("TrigZombieDeath"); }

}  // namespace game
