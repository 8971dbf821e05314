// A collision object in a PhysicsWorld: a static collider, a dynamic or kinematic rigid
// body, or a trigger. Created by PhysicsWorld::createBody; destroying it takes it out of the
// world and raises its exit events. Setters ignore values that are not finite (or out of
// range) rather than pass them to Bullet: they can come from the console.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;
class btDefaultMotionState;

namespace engine {

class PhysicsWorld;
class PhysicsJoint;

class PhysicsBody {
public:
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Unique within its world, in creation order; contact events are ordered by it.
    uint64_t id() const { return id_; }
    BodyMotion motion() const { return motion_; }
    bool isKinematic() const { return motion_ == BodyMotion::Kinematic; }
    bool isTrigger() const { return trigger_; }
    // Collision group (PhysicsGroup); follows the motion and the trigger flag.
    int group() const { return group_; }

    // Switches a movable body between dynamic and kinematic; keeps its place and its touching
    // pairs. Static bodies and triangle meshes stay as they are. A body made kinematic stops
    // dead; one made dynamic starts from rest under gravity.
    void setKinematic(bool kinematic);

    // Kilograms, used while dynamic; kept while kinematic.
    void setMass(float kg);
    float mass() const { return mass_; }
    // Per second: with no other force, speed falls as exp(-drag * t).
    void setLinearDrag(float drag);
    float linearDrag() const { return linearDrag_; }
    void setAngularDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setFriction(float friction);
    // Continuous collision detection (swept), for small fast bodies.
    void setContinuous(bool continuous);
    bool continuous() const;

    // Replaces the shape, keeping place, motion and touching pairs. Returns the reason when
    // the shape is refused (see shapeError; a triangle mesh cannot be dynamic), else "".
    std::string setShape(const Shape& shape);

    // Metres per second. For a kinematic body, the velocity of its last step's motion; setting
    // it works on dynamic bodies only.
    Vec3 linearVelocity() const;
    void setLinearVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    // Newton-seconds at a world point; dynamic bodies only.
    void applyImpulse(Vec3 impulse, Vec3 worldPoint);

    Vec3 position() const;
    Quat rotation() const;
    // False while Bullet has put a resting dynamic body to sleep (its place is unchanged).
    bool isAwake() const;
    // A body that may not sleep stays awake at rest (a car's chassis: the raycast vehicle
    // pushes it without waking it). Kept across kinematic switches and shape changes.
    void setSleepAllowed(bool allowed);
    // Jumps to a place with no sweep and no velocity from the jump (kinematic bodies do not
    // fling what they land next to). Dynamic bodies keep their velocity.
    void teleport(Vec3 position, Quat rotation);
    // Kinematic bodies: the place to reach by the end of the next step; the step gives the
    // body the velocity of that motion so it pushes dynamic bodies properly.
    void moveKinematic(Vec3 position, Quat rotation);

    // A dormant kinematic body stays in the world where it last was, but asleep: Bullet
    // neither bounds nor saves it each step, and it ignores moveKinematic. Waking it up
    // puts it at `position`/`rotation` with no velocity from the jump. Other bodies ignore this.
    void setDormant(bool dormant);
    void wake(Vec3 position, Quat rotation);
    bool dormant() const { return dormant_; }
    // Half the diagonal of the body's broadphase box, metres (0 outside the world).
    float boundingRadius() const;

    // A disabled body is out of the world: it touches nothing, is hit by no query, and its
    // pairs end (exit events) when it is disabled.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    void* user() const { return user_; }
    void setUser(void* user) { user_ = user; }
    uint32_t owner() const { return owner_; }
    // User pointer of compound child `child`, or null.
    void* childUser(int child) const;
    int childCount() const { return static_cast<int>(childUsers_.size()); }

    // For kits that drive Bullet directly (the raycast vehicle takes the chassis).
    btRigidBody& bullet() { return *body_; }
    const btRigidBody& bullet() const { return *body_; }

    // The body that owns a Bullet object of this engine, or null.
    static PhysicsBody* from(const void* bulletCollisionObject);

private:
    friend class PhysicsWorld;
    friend class PhysicsJoint;
    friend class CharacterMotor;
    PhysicsBody() = default;
    // Marks collision objects made by this engine (user index), so foreign user pointers are
    // never read.
    static constexpr int kBulletTag = 0x44545057;

    void applyMotionFlags();
    void refreshJoints();
    bool inWorld() const { return world_ && enabled_; }

    PhysicsWorld* world_ = nullptr;
    uint64_t id_ = 0;
    BodyMotion motion_ = BodyMotion::Static;
    bool trigger_ = false;
    bool character_ = false;
    bool mesh_ = false;
    bool enabled_ = true;
    bool sleepAllowed_ = true;
    bool dormant_ = false;
    int group_ = PhysicsGroup::Static;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    void* user_ = nullptr;
    uint32_t owner_ = 0;
    std::vector<void*> childUsers_;
    std::vector<PhysicsJoint*> joints_;
    // Shape storage: the root shape, compound children, and the mesh kept alive.
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::shared_ptr<const TriangleMesh> meshKeep_;
    std::unique_ptr<btDefaultMotionState> motionState_;
    std::unique_ptr<btRigidBody> body_;
};

}  // namespace engine
