// A joint between two bodies, for ragdolls: a hinge (knees, elbows, pelvis to spine) or a
// cone-twist (neck, hips, shoulders). Made by PhysicsWorld; the joint acts only while both
// bodies are in the world and at least one is dynamic, so a held (kinematic) ragdoll costs
// the solver nothing. Linked bodies do not collide with each other.
#pragma once

#include <memory>

#include "engine/core/Math.h"

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class PhysicsBody;

// Pivot and axis in world space; limits in degrees about the axis.
struct HingeJointDesc {
    Vec3 pivot;
    Vec3 axis{1, 0, 0};
    float lowDegrees = -90.0f;
    float highDegrees = 90.0f;
};

// Pivot and twist axis in world space; swing spans about the two axes across the twist axis,
// and the twist span about it, in degrees.
struct ConeTwistJointDesc {
    Vec3 pivot;
    Vec3 twistAxis{0, 1, 0};
    float swing1Degrees = 45.0f;
    float swing2Degrees = 45.0f;
    float twistDegrees = 0.0f;
};

class PhysicsJoint {
public:
    ~PhysicsJoint();
    PhysicsJoint(const PhysicsJoint&) = delete;
    PhysicsJoint& operator=(const PhysicsJoint&) = delete;

    // True while the joint is in the solver (see the class comment).
    bool active() const { return added_; }
    btTypedConstraint& bullet() { return *constraint_; }

private:
    friend class PhysicsWorld;
    friend class PhysicsBody;
    PhysicsJoint(PhysicsWorld& world, PhysicsBody& a, PhysicsBody& b, const HingeJointDesc& desc);
    PhysicsJoint(PhysicsWorld& world, PhysicsBody& a, PhysicsBody& b, const ConeTwistJointDesc& desc);
    void link();
    // Adds or removes the constraint to match the bodies' state.
    void refresh();
    // A body is going away: the joint stops for good.
    void detach();

    PhysicsWorld* world_;
    PhysicsBody* a_;
    PhysicsBody* b_;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool added_ = false;
};

}  // namespace engine
