/*
 * Builds a Bullet hinge or cone-twist constraint from a world-space description and keeps it in
 * the solver only while its bodies call for it. The constructors express one shared world frame in
 * each body's own space and record the joint with both bodies; the constraint enters the world
 * later, through refresh(). A body calls refresh() when its state changes and detach() when it is
 * destroyed, after which the joint does nothing.
 */
#include "engine/physics/PhysicsJoint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// A world frame at `pivot` with `axis` as its X axis (cone-twist) or its Z axis (hinge).
btTransform frameAlong(Vec3 pivot, Vec3 axis, bool axisIsZ) {
    btVector3 a = toBullet(normalize(axis));
    if (a.length2() < 1e-12f) a = btVector3(1, 0, 0);
    // The helper must not be near parallel to the axis, or the cross product vanishes. For axis
    // (0, 1, 0) the helper is Z, which gives c = (1, 0, 0) and b = (0, 0, 1).
    btVector3 helper = std::abs(a.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    btVector3 c = a.cross(helper).normalized();
    btVector3 b = c.cross(a);
    // Columns (a, b, c) or, with the axis last, (b, c, a): both right-handed.
    btVector3 x = axisIsZ ? b : a, y = axisIsZ ? c : b, z = axisIsZ ? a : c;
    // btMatrix3x3 takes its values row by row, so the columns are spelled out across.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, toBullet(pivot));
}

float radians(float degrees) { return std::isfinite(degrees) ? degrees * kDegToRad : 0.0f; }

}  // namespace

PhysicsJoint::PhysicsJoint(PhysicsWorld& world, PhysicsBody& a, PhysicsBody& b, const HingeJointDesc& desc)
    : world_(&world), a_(&a), b_(&b) {
    // A hinge turns about the Z axis of its frames.
    btTransform hingeFrame = frameAlong(desc.pivot, desc.axis, true);
    auto hinge = std::make_unique<btHingeConstraint>(a.bullet(), b.bullet(),
                                                     a.bullet().getWorldTransform().inverse() * hingeFrame,
                                                     b.bullet().getWorldTransform().inverse() * hingeFrame);
    float low = radians(desc.lowDegrees), high = radians(desc.highDegrees);
    // Swapped limits are put in order: 30 and -90 become -90 to 30.
    hinge->setLimit(std::min(low, high), std::max(low, high));
    constraint_ = std::move(hinge);
    link();
}

PhysicsJoint::PhysicsJoint(PhysicsWorld& world, PhysicsBody& a, PhysicsBody& b, const ConeTwistJointDesc& desc)
    : world_(&world), a_(&a), b_(&b) {
    btTransform frame = frameAlong(desc.pivot, desc.twistAxis, false);
    auto cone = std::make_unique<btConeTwistConstraint>(a.bullet(), b.bullet(),
                                                        a.bullet().getWorldTransform().inverse() * frame,
                                                        b.bullet().getWorldTransform().inverse() * frame);
    cone->setLimit(std::abs(radians(desc.swing1Degrees)), std::abs(radians(desc.swing2Degrees)),
                   std::abs(radians(desc.twistDegrees)));
    constraint_ = std::move(cone);
    link();
}

void PhysicsJoint::link() {
    a_->joints_.push_back(this);
    b_->joints_.push_back(this);
}

PhysicsJoint::~PhysicsJoint() { detach(); }

void PhysicsJoint::refresh() {
    if (!world_ || !a_ || !b_) return;
    bool wanted =
        a_->inWorld() && b_->inWorld() && (a_->motion() == BodyMotion::Dynamic || b_->motion() == BodyMotion::Dynamic);
    if (wanted == added_) return;
    if (wanted)
        world_->world_->addConstraint(constraint_.get(), true);
    else
        world_->world_->removeConstraint(constraint_.get());
    added_ = wanted;
}

void PhysicsJoint::detach() {
    if (world_ && added_) world_->world_->removeConstraint(constraint_.get());
    added_ = false;
    // Both bodies forget the joint, so neither calls it again; with the pointers cleared, the
    // later call from the destructor does nothing.
    for (PhysicsBody* body : {a_, b_})
        if (body) std::erase(body->joints_, this);
    a_ = b_ = nullptr;
    if (world_) world_->joints_.erase(this);
    world_ = nullptr;
}

}  // namespace engine
