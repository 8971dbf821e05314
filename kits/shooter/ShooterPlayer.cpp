#include "kits/shooter/ShooterPlayer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/Weapon.h"

namespace kits::shooter {

using namespace engine;

namespace {

Vec3 headingVector(float degrees) {
    const float r = degrees * kDegToRad;
    return {std::sin(r), 0, std::cos(r)};
}

float yawOf(Vec3 direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }

// Shortest signed turn from `from` to `to`, degrees in (-180, 180].
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

Weapon* ShooterPlayer::currentWeapon() const {
    if (Weapon* w = weapon.get()) return w;
    return object().getComponentInChildren<Weapon>();
}

CharacterController* ShooterPlayer::controller() const { return object().getComponent<CharacterController>(); }

bool ShooterPlayer::canAct() const {
    if (!isActiveAndEnabled()) return false;
    CharacterController* cc = controller();
    if (!cc || !cc->isActiveAndEnabled()) return false;
    PlayerHealth* health = object().getComponent<PlayerHealth>();
    return !health || health->alive();
}

float ShooterPlayer::heading() const { return yawOf(object().transform().forward()); }

void ShooterPlayer::aimRay(Vec3& origin, Vec3& direction) const {
    const Transform& t = object().transform();
    origin = t.position() + Vec3{0, aimHeight, 0};
    direction = headingVector(heading());
}

void ShooterPlayer::update() {
    if (!canAct()) {
        firedOnPress_ = false;
        return;
    }
    walk(time().deltaTime);
    Weapon* w = currentWeapon();
    if (!w) return;
    const Input& input = runtime()->input();
    if (input.pressed(Action::Reload)) w->reload();
    if (!input.down(Action::Fire)) {
        firedOnPress_ = false;
    } else if (w->automatic) {
        w->fire();
    } else if (!firedOnPress_) {
        w->fire();
        firedOnPress_ = true;
    }
}

void ShooterPlayer::walk(float dt) {
    const Input& input = runtime()->input();
    const float x = input.axis(Axis::WalkX), y = input.axis(Axis::WalkY);
    Transform& t = object().transform();
    float yaw = heading();
    Vec3 velocity;
    if (turnWithX) {
        yaw += x * turnSpeed * dt;
        velocity = headingVector(yaw) * (y * walkSpeed);
    } else {
        const Object* cam = camera.get();
        const float basis = cam ? yawOf(cam->transform().forward()) : yaw;
        const Vec3 forward = headingVector(basis), right = headingVector(basis + 90);
        Vec3 wish = forward * y + right * x;
        if (length(wish) > 1) wish = normalize(wish);
        velocity = wish * walkSpeed;
        if (length(wish) > 0.05f) {
            const float turn = turnBetween(yaw, yawOf(wish));
            const float most = turnSpeed * dt;
            yaw += std::fmax(-most, std::fmin(most, turn));
        }
    }
    t.setRotation(Quat::fromEuler({0, yaw, 0}));
    if (CharacterController* cc = controller()) cc->move(velocity, dt);

    if (Animator* animator = object().getComponent<Animator>(); animator && animator->isActiveAndEnabled()) {
        const float speed = length(velocity);
        if (speed > 0.1f) {
            animator->play(Clip::Walk);
            animator->setSpeed(speed / 1.4f);  // the walk clip's stride covers about 1.4 m/s
        } else {
            animator->play(Clip::Idle);
            animator->setSpeed(1);
        }
    }
}

void ShooterPlayer::lateUpdate() {
    Object* cam = camera.get();
    if (!cam || !canAct()) return;
    const Transform& t = object().transform();
    const Vec3 origin = t.position();
    // Turning with walk-x the camera swings round behind the heading; walking relative to
    // the camera it keeps its own heading (which something else may turn) and follows.
    const float yaw = turnWithX ? heading() : yawOf(cam->transform().forward());
    const Vec3 back = headingVector(yaw) * -cameraDistance;
    cam->transform().setPosition(origin + back + Vec3{0, cameraHeight, 0});
    cam->transform().lookAt(origin + Vec3{0, cameraLookHeight, 0});
}

void registerShooterPlayer(Registry& r) {
    r.add<ShooterPlayer>("ShooterPlayer")
        .field("walkSpeed", &ShooterPlayer::walkSpeed)
        .field("turnSpeed", &ShooterPlayer::turnSpeed)
        .field("turnWithX", &ShooterPlayer::turnWithX)
        .field("aimHeight", &ShooterPlayer::aimHeight)
        .field("camera", &ShooterPlayer::camera)
        .field("cameraDistance", &ShooterPlayer::cameraDistance)
        .field("cameraHeight", &ShooterPlayer::cameraHeight)
        .field("cameraLookHeight", &ShooterPlayer::cameraLookHeight)
        .field("weapon", &ShooterPlayer::weapon);
}

}  // namespace kits::shooter
