/*
 * Moves an object as an upright capsule through a motor and copies the result back to its
 * transform. Radius and height go through changed(), while step offset and slope limit are passed
 * straight to a motor that exists. move() flushes pending physics changes, brings the motor to the
 * object if something else moved it, sweeps, and writes the new position. `syncedVersion_`
 * remembers the transform version of that last write.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/FieldChecks.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

void CharacterController::setRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0 || radius == radius_) return;
    radius_ = radius;
    changed();
}

void CharacterController::setHeight(float height) {
    if (!std::isfinite(height) || height <= 0 || height == height_) return;
    height_ = height;
    changed();
}

void CharacterController::setStepOffset(float metres) {
    if (!std::isfinite(metres) || metres < 0) return;
    stepOffset_ = metres;
    if (motor_) motor_->setStepOffset(metres);
}

void CharacterController::setSlopeLimit(float degrees) {
    if (!std::isfinite(degrees)) return;
    // The motor gets the clamped value, so 120 becomes 90 in both places.
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
    if (motor_) motor_->setSlopeLimit(slopeLimit_);
}

std::optional<Shape> CharacterController::shape(Vec3 scale) const {
    return CapsuleShape{radius_ * std::max(scale.x, scale.z), height_ * scale.y};
}

// The absolute scale keeps a mirrored object from flipping the offset: centre (0, 1, 0) under
// scale (1, -2, 1) still lies 2 along the object's up axis.
Vec3 CharacterController::capsuleCentre() const {
    const Transform& t = object().transform();
    return t.position() + t.rotation() * engine::scale(center(), absolute(object().transform().lossyScale()));
}

int CharacterController::move(Vec3 velocity, float dt) {
    if (!isActiveAndEnabled()) return CharacterHit::None;
    PhysicsSystem* physics = PhysicsSystem::find(scene());
    if (!physics) return CharacterHit::None;
    // A motor that is missing or has a queued change needs the flush before it can move; the
    // second test covers a flush that leaves none.
    if (!motor_ || queued_) physics->flush();
    if (!motor_) return CharacterHit::None;
    Transform& t = object().transform();
    // A differing version means the transform changed since the last move, and without the
    // teleport the motor would carry on from its old place.
    if (t.worldVersion() != syncedVersion_) motor_->teleport(capsuleCentre());
    int hits = motor_->move(velocity, dt);
    // The motor tracks the capsule's centre, not the object's origin. With the centre 1 m above
    // the origin, a motor at (3, 1, 0) puts the object at (3, 0, 0).
    Vec3 offset = capsuleCentre() - t.position();
    t.setPosition(motor_->position() - offset);
    // Read after setPosition, so the controller's own write is not taken for an outside move next
    // time.
    syncedVersion_ = t.worldVersion();
    return hits;
}

// The enabled test keeps a switched-off motor from reporting its last contact.
bool CharacterController::isGrounded() const { return motor_ && motor_->enabled() && motor_->isGrounded(); }

Vec3 CharacterController::velocity() const { return motor_ ? motor_->velocity() : Vec3{}; }

void CharacterController::onActivate() { Collider::onActivate(); }

void CharacterController::onDeactivate() {
    // At once, not at the next flush: a disabled controller collides with nothing.
    if (motor_) motor_->setEnabled(false);
    Collider::onDeactivate();
}

void registerCharacterController(Registry& registry) {
    registry.add<CharacterController>("CharacterController")
        .property("radius", &CharacterController::radius, &CharacterController::setRadius)
        .range(-world::kMaxSize, world::kMaxSize)
        .property("height", &CharacterController::height, &CharacterController::setHeight)
        .range(-world::kMaxSize, world::kMaxSize)
        .property("stepOffset", &CharacterController::stepOffset, &CharacterController::setStepOffset)
        .property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::setSlopeLimit)
        .property<Vec3>("center", &Collider::center, &Collider::setCenter)
        .range(-world::kMaxSize, world::kMaxSize)
        .validate([](const Json& j, FieldCheck& c) {
            field_checks::positive(j, "radius", c);
            field_checks::positive(j, "height", c);
            field_checks::nonNegative(j, "stepOffset", c);
            // Data outside the limits is refused here, whereas setSlopeLimit clamps it.
            field_checks::number(
                j, "slopeLimit", c, [](double v) { return v >= 0 && v <= 90; }, "between 0 and 90 degrees");
        });
}

}  // namespace engine
