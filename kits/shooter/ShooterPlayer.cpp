#include "kits/shooter/ShooterPlayer.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/Weapon.h"

namespace kits::shooter {

using namespace engine;

namespace {

Vec3 headingVector(float degrees) {
    const float r = degrees * kDegToRad;
    return {std::sin(r), 0, std::cos(r)};
}

// Unit vector at heading `yaw` raised by `pitch` degrees.
Vec3 aimVector(float yaw, float pitch) {
    const float p = pitch * kDegToRad;
    return headingVector(yaw) * std::cos(p) + Vec3{0, std::sin(p), 0};
}

// Closest the camera comes to the player's head, metres.
constexpr float kNearestCamera = 0.4f;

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
    direction = aimVector(heading(), pitch_);
}

void ShooterPlayer::setAimPitch(float degrees) {
    if (!std::isfinite(degrees)) return;
    pitch_ = std::fmax(std::fmin(minPitch, maxPitch), std::fmin(std::fmax(minPitch, maxPitch), degrees));
}

void ShooterPlayer::update() {
    if (!canAct()) {
        firedOnPress_ = false;
        return;
    }
    const Input& input = runtime()->input();
    const float dt = time().deltaTime;
    const float lookYaw = input.lookYaw() + input.axis(Axis::LookX) * lookSpeed * dt;
    setAimPitch(pitch_ + input.lookPitch() + input.axis(Axis::LookY) * lookSpeed * dt);
    walk(dt, lookYaw);
    Weapon* w = currentWeapon();
    if (!w) return;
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

void ShooterPlayer::walk(float dt, float lookYaw) {
    const Input& input = runtime()->input();
    const float x = input.axis(Axis::WalkX), y = input.axis(Axis::WalkY);
    Transform& t = object().transform();
    float yaw = heading();
    Vec3 velocity;
    if (turnWithX) {
        // The turn rate follows walk-x with exponential easing; the look input turns at once.
        const float wanted = x * turnSpeed;
        const float follow = turnEasing > 0 && dt > 0 ? 1 - std::exp(-dt / turnEasing) : 1.0f;
        turnRate_ += (wanted - turnRate_) * follow;
        if (std::fabs(turnRate_) < 0.01f && wanted == 0) turnRate_ = 0;
        yaw += turnRate_ * dt + lookYaw;
        velocity = headingVector(yaw) * (y * walkSpeed);
    } else {
        Object* cam = camera.get();
        // The look input swings the camera, which the walk then follows.
        if (cam && lookYaw != 0) {
            const float camYaw = yawOf(cam->transform().forward()) + lookYaw;
            cam->transform().setRotation(Quat::fromEuler({0, camYaw, 0}));
        }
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
}

void ShooterPlayer::lateUpdate() {
    Object* cam = camera.get();
    if (!cam || !canAct()) return;
    // Turning with walk-x the camera swings round behind the heading; walking relative to
    // the camera it keeps its own heading (which something else may turn) and follows.
    placeCamera(*cam, turnWithX ? heading() : yawOf(cam->transform().forward()));
}

void ShooterPlayer::placeCamera(Object& cam, float yaw) const {
    const Vec3 origin = object().transform().position();
    const Vec3 head = origin + Vec3{0, cameraLookHeight, 0};
    const Vec3 aim = aimVector(yaw, pitch_);
    // Behind the head along the aim, lifted by the camera's height over the head, over the
    // right shoulder.
    const Vec3 shoulder = headingVector(yaw + 90) * cameraSide;
    Vec3 wanted = head - aim * cameraDistance + Vec3{0, cameraHeight - cameraLookHeight, 0} + shoulder;
    const Vec3 offset = wanted - head;
    const float reach = length(offset);
    if (PhysicsSystem* physics = PhysicsSystem::find(scene()); physics && reach > kNearestCamera) {
        const Vec3 way = offset / reach;
        // Walls, posts and cars; characters (zombies crowding round) never push it in.
        const int solid = PhysicsGroup::Static | PhysicsGroup::Dynamic | PhysicsGroup::Kinematic;
        if (auto hit = physics->sphereCast(head, cameraRadius, way, reach, solid))
            wanted = head + way * std::fmax(kNearestCamera, hit->distance);
    }
    cam.transform().setPosition(wanted);
    // It looks along the aim, at a point well ahead (kept at the shoulder's side, so its
    // heading is the aim's), and what it centres is about where rounds go.
    cam.transform().lookAt(head + shoulder + aim * 12.0f);
}

void registerShooterPlayer(Registry& r) {
    r.add<ShooterPlayer>("ShooterPlayer")
        .field("walkSpeed", &ShooterPlayer::walkSpeed)
        .field("turnSpeed", &ShooterPlayer::turnSpeed)
        .field("turnWithX", &ShooterPlayer::turnWithX)
        .field("turnEasing", &ShooterPlayer::turnEasing)
        .field("lookSpeed", &ShooterPlayer::lookSpeed)
        .field("minPitch", &ShooterPlayer::minPitch)
        .field("maxPitch", &ShooterPlayer::maxPitch)
        .property("aimPitch", &ShooterPlayer::aimPitch, &ShooterPlayer::setAimPitch)
        .field("aimHeight", &ShooterPlayer::aimHeight)
        .field("camera", &ShooterPlayer::camera)
        .field("cameraDistance", &ShooterPlayer::cameraDistance)
        .field("cameraHeight", &ShooterPlayer::cameraHeight)
        .field("cameraLookHeight", &ShooterPlayer::cameraLookHeight)
        .field("cameraSide", &ShooterPlayer::cameraSide)
        .field("cameraRadius", &ShooterPlayer::cameraRadius)
        .field("weapon", &ShooterPlayer::weapon);
}

}  // namespace kits::shooter
