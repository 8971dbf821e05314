// ShooterPlayer: the walking player of a third-person shooter, on the object the scene tags
// "Player1", which carries a CharacterController. Each update, while its controller is
// enabled and its PlayerHealth (if any) is up, it:
//   - turns the aim with the look input: a mouse or finger drag (Input::addLook) by its
//     degrees, the look axes (a stick) at `lookSpeed`; right turns the heading, up raises the
//     aim's pitch within `minPitch`..`maxPitch`;
//   - moves through the controller from the walk-x / walk-y inputs: with `turnWithX`,
//     walk-x turns the heading (easing in and out over `turnEasing` seconds, so the view
//     never jerks) and walk-y walks along it (forwards and back); otherwise both move
//     relative to the camera's heading and the player turns to face the way it goes;
//   - fires its weapon while the fire key is held (once per press for a weapon that is not
//     automatic) and reloads on the reload key.
// Its figure's legs and arms are PlayerFigure's to move.
// lateUpdate places the camera object (if set) behind, above and a little right of the
// player, looking the way it aims: behind its heading when turning with walk-x, else behind along the camera's own
// heading. A sphere cast from the player's head to that place holds the camera in front of
// walls, posts and cars, so it never shows their inside.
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
    // Seconds for walk-x turning to reach full speed and to stop again.
    float turnEasing = 0.12f;
    // Degrees per second of view turn at full look axis (a stick).
    float lookSpeed = 120;
    // The aim's pitch range, degrees (up positive).
    float minPitch = -45;
    float maxPitch = 40;
    // Height above the object's origin that rounds start from, metres.
    float aimHeight = 1.5f;
    // The third-person camera: placed `cameraDistance` behind and `cameraHeight` above the
    // origin, looking at `cameraLookHeight` above it.
    engine::Ref<engine::Object> camera;
    float cameraDistance = 4;
    float cameraHeight = 2.2f;
    float cameraLookHeight = 1.4f;
    // How far right of the player the camera sits, metres, so the walker never hides the
    // crosshair (aiming down, the aim point lies just behind the walker's head).
    float cameraSide = 0.6f;
    // Radius of the sphere the camera is held off walls by, metres.
    float cameraRadius = 0.25f;
    // The weapon used; empty: the first Weapon on this object or below it.
    engine::Ref<Weapon> weapon;

    Weapon* currentWeapon() const;
    engine::CharacterController* controller() const;
    // Walking and able to act: live, controller enabled, health up.
    bool canAct() const;
    // Where the player aims: from `aimHeight` above its origin along its heading, raised by
    // the aim's pitch.
    void aimRay(engine::Vec3& origin, engine::Vec3& direction) const;
    // Heading about +Y in degrees (0 faces +Z).
    float heading() const;
    // The aim's pitch, degrees (up positive).
    float aimPitch() const { return pitch_; }
    void setAimPitch(float degrees);

    void update() override;
    void lateUpdate() override;

private:
    void walk(float dt, float lookYaw);
    void placeCamera(engine::Object& cam, float yaw) const;
    bool firedOnPress_ = false;
    float pitch_ = 0;
    // Degrees per second the heading turns now by walk-x (eased).
    float turnRate_ = 0;
};

void registerShooterPlayer(engine::Registry& registry);

}  // namespace kits::shooter
