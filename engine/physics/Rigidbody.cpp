/*
 * Keeps a rigid body's settings in the component and passes them on to the physics body when there
 * is one. Mass, drag and continuous detection go straight through, while a change of kinematic
 * state or activation is queued with the PhysicsSystem. In between, kinematic_ holds the wanted
 * state and the body may still have the old one, which is why the velocity methods look at both.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // A velocity still waiting for the body to become dynamic must not survive a return to
    // kinematic.
    if (kinematic) pendingVelocity_.reset();
    if (PhysicsSystem* physics = PhysicsSystem::find(scene()); physics && body_) physics->queueMotion(*this);
}

void Rigidbody::setMass(float kg) {
    if (!std::isfinite(kg) || kg <= 0) return;
    mass_ = kg;
    if (body_) body_->setMass(kg);
}

void Rigidbody::setDrag(float drag) {
    if (!std::isfinite(drag)) return;
    drag_ = drag < 0 ? 0 : drag;
    if (body_) body_->setLinearDrag(drag_);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = drag < 0 ? 0 : drag;
    if (body_) body_->setAngularDrag(angularDrag_);
}

void Rigidbody::setContinuous(bool continuous) {
    continuous_ = continuous;
    if (body_) body_->setContinuous(continuous);
}

Vec3 Rigidbody::velocity() const {
    if (kinematic_) return {};
    // The waiting velocity comes first, so a caller reads back what it has just set.
    if (pendingVelocity_) return *pendingVelocity_;
    return body_ ? body_->linearVelocity() : Vec3{};
}

// Ignored while kinematic, so call setIsKinematic(false) first. The body is then still kinematic
// until the queued switch is carried out, and the value waits in pendingVelocity_.
void Rigidbody::setVelocity(Vec3 velocity) {
    if (!isFinite(velocity) || kinematic_) return;
    if (body_ && !body_->isKinematic())
        body_->setLinearVelocity(velocity);
    else
        pendingVelocity_ = velocity;
}

// Unlike a velocity, an impulse is not kept for later: without a body that is already dynamic it
// is lost.
void Rigidbody::addImpulse(Vec3 impulse) {
    if (body_ && !kinematic_ && !body_->isKinematic()) body_->applyImpulse(impulse, body_->position());
}

void Rigidbody::onActivate() {
    PhysicsSystem& physics = PhysicsSystem::of(*scene());
    physics.queue(*this);
    // Colliders below may have been static until now.
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) physics.queue(*c);
}

void Rigidbody::onDeactivate() {
    PhysicsSystem* physics = PhysicsSystem::find(scene());
    if (!physics) return;
    // Only queues the change; body_ is left as it is here.
    physics->queue(*this);
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) physics->queue(*c);
}

void registerRigidbody(Registry& registry) {
    registry.add<Rigidbody>("Rigidbody")
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .range(world::kMinMass, world::kMaxMass)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .range(0, world::kMaxDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .range(0, world::kMaxDrag)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .range(-world::kMaxSpeed, world::kMaxSpeed)
        .property("continuous", &Rigidbody::continuous, &Rigidbody::setContinuous);
}

}  // namespace engine
