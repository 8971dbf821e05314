// What a weapon hit is, as the hit hook is told it. The game installs the hook (through
// ShooterService or its facade) to decide what a hit does: count a kill, lower a health
// value, start a zombie's dying state. Without a hook a hit on a zombie lowers that
// zombie's own health (ZombieCharacter::takeDamage).
#pragma once

#include <functional>
#include <optional>

#include "engine/anim/Humanoid.h"
#include "engine/core/Math.h"
#include "kits/shooter/BodyPart.h"

namespace engine {
class Collider;
class Object;
class Rigidbody;
}  // namespace engine

namespace kits::shooter {

class Weapon;
class ZombieCharacter;

struct HitInfo {
    // The weapon that fired, and who carries it (the walking player; may be null).
    Weapon* weapon = nullptr;
    engine::Object* shooter = nullptr;
    // What the round struck: the collider, its object, and its rigid body (null when static).
    engine::Collider* collider = nullptr;
    engine::Object* object = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    // The zombie the struck object belongs to, or null.
    ZombieCharacter* zombie = nullptr;
    // The limb struck and its body part (Other when no limb).
    std::optional<engine::Limb> limb;
    BodyPart part = BodyPart::Other;
    // The weapon's damage per round, and its multiplier for the part struck.
    float damage = 0;
    float multiplier = 1;
    // World point and surface normal of the hit; metres from the muzzle.
    engine::Vec3 point;
    engine::Vec3 normal;
    float distance = 0;

    float totalDamage() const { return damage * multiplier; }
};

using HitHook = std::function<void(HitInfo&)>;

}  // namespace kits::shooter
