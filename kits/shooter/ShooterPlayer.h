// ShooterPlayer: the walking player of a third-person shooter, on the object the scene tags
// "Player1", which carries a CharacterController. Each update, while its controller is
// enabled and its PlayerHealth (if any) is up, it:
//   - moves through the controller from the walk-x / walk-y inputs: with `turnWithX`,
//     walk-x turns the heading and walk-y walks along it (forwards and back); otherwise both
//     move relative to the camera's heading and the player turns to face the way it goes;
//   - fires its weapon while the fire key is held (once per press for a weapon that is not
//     automatic) and reloads on the reload key;
//   - plays walk or idle on its Animator, if it has one.
// lateUpdate places the camera object (if set) behind and above the player, looking at it:
// behind its heading when turning with walk-x, else behind along the camera's own heading.
// With its controller disabled (the player sits in a car) it does nothing at all.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class CharacterController;
class Registry;
}  // namespace engine

namespace kits::shooter {

class Weapon;

class ShooterPlayer : public engine::Behaviour {
public:
    // Metres per second at full walk input.
    float walkSpeed = 4;
    // Degrees per second of turn at full walk-x.
    float turnSpeed = 150;
    bool turnWithX = true;
    // Height above the object's origin that rounds start from, metres.
    float aimHeight = 1.5f;
    // The third-person camera: placed `cameraDistance` behind and `cameraHeight` above the
    // origin, looking at `cameraLookHeight` above it.
    engine::Ref<engine::Object> camera;
    float cameraDistance = 4;
    float cameraHeight = 2.2f;
    float cameraLookHeight = 1.4f;
    // The weapon used; empty: the first Weapon on this object or below it.
    engine::Ref<Weapon> weapon;

    Weapon* currentWeapon() const;
    engine::CharacterController* controller() const;
    // Walking and able to act: live, controller enabled, health up.
    bool canAct() const;
    // Where the player aims: from `aimHeight` above its origin along its heading.
    void aimRay(engine::Vec3& origin, engine::Vec3& direction) const;
    // Heading about +Y in degrees (0 faces +Z).
    float heading() const;

    void update() override;
    void lateUpdate() override;

private:
    void walk(float dt);
    bool firedOnPress_ = false;
};

void registerShooterPlayer(engine::Registry& registry);

}  // namespace kits::shooter
