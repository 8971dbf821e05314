/*
 * Wraps one Bullet rigid body and keeps its flags, mass, shape and activation in line with its
 * motion and trigger state. applyMotionFlags() derives Bullet's state from those fields, so a
 * motion switch and a shape change both run through it while the body is out of the Bullet world.
 * For a kinematic body the motion state holds the target pose, so its place is read from there.
 * Joints are refreshed after a motion switch or an enable change, since both decide whether they
 * belong in the solver.
 */
#include "engine/physics/PhysicsBody.h"

#include <cassert>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/ShapeValidation.h"

namespace engine {
namespace {

bool finite(float v) { return std::isfinite(v); }

// Bullet's damping c keeps (1 - c)^t of the speed after t seconds; drag d keeps exp(-d t).
float dampingFor(float drag) { return 1.0f - std::exp(-drag); }

}  // namespace

PhysicsBody* PhysicsBody::from(const void* bulletCollisionObject) {
    const auto* object = static_cast<const btCollisionObject*>(bulletCollisionObject);
    if (!object || object->getUserIndex() != kBulletTag) return nullptr;
    return static_cast<PhysicsBody*>(object->getUserPointer());
}

PhysicsBody::~PhysicsBody() {
    // detach() removes the joint from joints_, so the walk goes over a copy.
    for (PhysicsJoint* joint : std::vector<PhysicsJoint*>(joints_)) joint->detach();
    if (world_) world_->forget(*this);
}

void* PhysicsBody::childUser(int child) const {
    return child >= 0 && child < static_cast<int>(childUsers_.size()) ? childUsers_[child] : nullptr;
}

void PhysicsBody::applyMotionFlags() {
    // Starts from the current flags with the three managed bits cleared, so other flags set on the
    // body survive.
    int flags =
        body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btCollisionShape* shape = body_->getCollisionShape();
    switch (motion_) {
        case BodyMotion::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            body_->setMassProps(0, btVector3(0, 0, 0));
            group_ = PhysicsGroup::Static;
            break;
        case BodyMotion::Kinematic:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body_->setMassProps(0, btVector3(0, 0, 0));
            group_ = PhysicsGroup::Kinematic;
            break;
        case BodyMotion::Dynamic: {
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(mass_, inertia);
            body_->setMassProps(mass_, inertia);
            group_ = PhysicsGroup::Dynamic;
            break;
        }
    }
    // Later lines win: a trigger goes into the trigger group whatever its motion, and a character
    // goes into the character group even over that.
    if (trigger_) group_ = PhysicsGroup::Trigger;
    if (character_) group_ = PhysicsGroup::Character;
    // Written after setMassProps, which itself sets the static flag for zero mass; a kinematic
    // body would otherwise be left marked static as well.
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    body_->clearForces();
    dormant_ = false;
    if (motion_ == BodyMotion::Dynamic) {
        // Forced because plain setActivationState will not leave DISABLE_DEACTIVATION.
        body_->forceActivationState(sleepAllowed_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        body_->setDeactivationTime(0);
    } else {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        if (motion_ == BodyMotion::Kinematic) body_->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsBody::setKinematic(bool kinematic) {
    if (motion_ == BodyMotion::Static || mesh_ || character_ || trigger_) return;
    BodyMotion wanted = kinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
    if (wanted == motion_) return;
    // Only addRigidBody sets gravity and the filter group, so the switch goes out and back in.
    bool wasIn = inWorld();
    if (wasIn) world_->removeFromBullet(*this);
    btTransform place = body_->getWorldTransform();
    // A kinematic body's latest target may not have reached Bullet yet, so the place comes from
    // the motion state.
    if (motion_ == BodyMotion::Kinematic) motionState_->getWorldTransform(place);
    motion_ = wanted;
    applyMotionFlags();
    body_->setWorldTransform(place);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the new
    // one; equal transforms mean no velocity.
    body_->setInterpolationWorldTransform(place);
    motionState_->setWorldTransform(place);
    if (wasIn) world_->addToBullet(*this);
    // A joint needs at least one dynamic body, so this switch can bring it into the solver or take
    // it out.
    refreshJoints();
}

void PhysicsBody::setMass(float kg) {
    if (!finite(kg) || kg <= 0) return;
    mass_ = kg;
    if (motion_ != BodyMotion::Dynamic) return;
    btVector3 inertia(0, 0, 0);
    body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
    // Bullet holds gravity as a force, so the acceleration is given again for the new mass.
    if (inWorld()) body_->setGravity(toBullet(world_->gravity()));
}

void PhysicsBody::setLinearDrag(float drag) {
    if (!finite(drag)) return;
    linearDrag_ = drag < 0 ? 0 : drag;
    // A drag of 0.5 gives a damping of about 0.393; after two seconds 0.607 squared, or 0.368, of
    // the speed is left, the same as exp(-1).
    body_->setDamping(dampingFor(linearDrag_), dampingFor(angularDrag_));
}

void PhysicsBody::setAngularDrag(float drag) {
    if (!finite(drag)) return;
    angularDrag_ = drag < 0 ? 0 : drag;
    body_->setDamping(dampingFor(linearDrag_), dampingFor(angularDrag_));
}

void PhysicsBody::setFriction(float friction) {
    if (finite(friction) && friction >= 0) body_->setFriction(friction);
}

void PhysicsBody::setContinuous(bool continuous) {
    if (!continuous) {
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 centre;
    btScalar radius;
    body_->getCollisionShape()->getBoundingSphere(centre, radius);
    // For a bounding radius of 0.2 m, sweeping starts once a step moves the body more than 0.1 m,
    // and uses a sphere of 0.08 m, which is smaller than the bounds.
    body_->setCcdMotionThreshold(radius * 0.5f);
    body_->setCcdSweptSphereRadius(radius * 0.4f);
}

bool PhysicsBody::continuous() const { return body_->getCcdMotionThreshold() > 0; }

std::string PhysicsBody::setShape(const Shape& shape) {
    // Both refusals come before anything is touched, so a refused shape leaves the old one in
    // place.
    if (auto error = shapeError(shape); !error.empty()) return error;
    bool mesh = std::holds_alternative<MeshShape>(shape);
    if (mesh && motion_ == BodyMotion::Dynamic)
        return "a triangle mesh can only be static or kinematic; use convex shapes for a moving body";
    bool wasIn = inWorld();
    if (wasIn) world_->removeFromBullet(*this);
    btVector3 linear = body_->getLinearVelocity(), angular = body_->getAngularVelocity();
    BuiltShape built = buildShape(shape);
    // The body is pointed at the new shape before the old one is freed by the assignment below,
    // and the old mesh is released only after the shapes that read it.
    body_->setCollisionShape(built.root);
    shapes_ = std::move(built.owned);
    meshKeep_ = std::move(built.mesh);
    childUsers_ = std::move(built.childUsers);
    mesh_ = mesh;
    // The thresholds depend on the shape's size, so a continuous body gets them worked out again
    // from the new bounds.
    bool ccd = continuous();
    applyMotionFlags();
    setContinuous(ccd);
    if (motion_ == BodyMotion::Dynamic) {
        body_->setLinearVelocity(linear);
        body_->setAngularVelocity(angular);
    }
    if (wasIn) world_->addToBullet(*this);
    return {};
}

Vec3 PhysicsBody::linearVelocity() const { return fromBullet(body_->getLinearVelocity()); }
Vec3 PhysicsBody::angularVelocity() const { return fromBullet(body_->getAngularVelocity()); }

void PhysicsBody::setLinearVelocity(Vec3 velocity) {
    if (motion_ != BodyMotion::Dynamic || !isFinite(velocity)) return;
    body_->setLinearVelocity(toBullet(velocity));
    body_->activate(true);
}

void PhysicsBody::setAngularVelocity(Vec3 velocity) {
    if (motion_ != BodyMotion::Dynamic || !isFinite(velocity)) return;
    body_->setAngularVelocity(toBullet(velocity));
    body_->activate(true);
}

void PhysicsBody::applyImpulse(Vec3 impulse, Vec3 worldPoint) {
    if (motion_ != BodyMotion::Dynamic || !isFinite(impulse) || !isFinite(worldPoint)) return;
    // Bullet wants the point relative to the centre of mass, not in world space.
    body_->applyImpulse(toBullet(impulse), toBullet(worldPoint) - body_->getCenterOfMassPosition());
    body_->activate(true);
}

bool PhysicsBody::isAwake() const { return body_->isActive(); }

void PhysicsBody::setSleepAllowed(bool allowed) {
    sleepAllowed_ = allowed;
    if (motion_ == BodyMotion::Dynamic) body_->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

Vec3 PhysicsBody::position() const {
    if (motion_ == BodyMotion::Kinematic) {
        btTransform t;
        motionState_->getWorldTransform(t);
        return fromBullet(t.getOrigin());
    }
    return fromBullet(body_->getWorldTransform().getOrigin());
}

Quat PhysicsBody::rotation() const {
    if (motion_ == BodyMotion::Kinematic) {
        btTransform t;
        motionState_->getWorldTransform(t);
        return fromBullet(t.getRotation());
    }
    return fromBullet(body_->getWorldTransform().getRotation());
}

void PhysicsBody::teleport(Vec3 position, Quat rotation) {
    // One sum checks all four parts, since a NaN or an infinity in any of them makes the sum
    // non-finite.
    if (!isFinite(position) || !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) return;
    btTransform place = toBullet(position, rotation);
    body_->setWorldTransform(place);
    body_->setInterpolationWorldTransform(place);
    motionState_->setWorldTransform(place);
    if (motion_ == BodyMotion::Dynamic) body_->activate(true);
    // Refreshes the broadphase box at once, so queries before the next step find the body at its
    // new place.
    if (inWorld()) world_->world_->updateSingleAabb(body_.get());
}

void PhysicsBody::moveKinematic(Vec3 position, Quat rotation) {
    if (motion_ != BodyMotion::Kinematic) {
        if (motion_ == BodyMotion::Static) teleport(position, rotation);
        return;
    }
    if (!isFinite(position) || !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) return;
    // Only the target is stored; Bullet reads it during the step.
    motionState_->setWorldTransform(toBullet(position, rotation));
}

void PhysicsBody::setDormant(bool dormant) {
    if (motion_ != BodyMotion::Kinematic || dormant == dormant_) return;
    dormant_ = dormant;
    body_->forceActivationState(dormant ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // Standing still while asleep: no velocity left over from the last step's motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsBody::wake(Vec3 position, Quat rotation) {
    setDormant(false);
    teleport(position, rotation);
}

float PhysicsBody::boundingRadius() const {
    const btBroadphaseProxy* proxy = body_->getBroadphaseHandle();
    return proxy ? 0.5f * (proxy->m_aabbMax - proxy->m_aabbMin).length() : 0.0f;
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!enabled && inWorld()) {
        world_->endContacts(*this);
        world_->removeFromBullet(*this);
    }
    // Set before refreshJoints(), whose joints ask inWorld(), which reads this flag.
    enabled_ = enabled;
    if (enabled && world_) {
        // Arrive without a velocity from wherever the body was when it left.
        btTransform place = body_->getWorldTransform();
        if (motion_ == BodyMotion::Kinematic) motionState_->getWorldTransform(place);
        body_->setWorldTransform(place);
        body_->setInterpolationWorldTransform(place);
        world_->addToBullet(*this);
        // Dormancy outlasts being disabled, so the body goes back to sleep.
        if (dormant_) body_->forceActivationState(ISLAND_SLEEPING);
    }
    refreshJoints();
}

void PhysicsBody::refreshJoints() {
    for (PhysicsJoint* joint : joints_) joint->refresh();
}

}  // namespace engine
