// Base of the collider components (BoxCollider, CapsuleCollider, SphereCollider,
// MeshCollider, CharacterController). A collider on an object with a Rigidbody, or under
// one, is part of that body's shape; a trigger there gets a body of its own that follows
// it; any other collider is static. The scene's PhysicsSystem builds the Bullet side before
// the next physics step (and before queries) from what changed since the last one.
//
// Behaviours on the collider's object, and on its rigid body's object when that is another
// object, get onTriggerEnter/Exit and onCollisionEnter after each physics step, told the
// other collider.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Offset of the shape's centre in the object's own frame, metres (before scale).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The rigid body this collider belongs to: the first enabled Rigidbody on its object or
    // an ancestor, or null (a static collider).
    Rigidbody* attachedRigidbody() const;

    // The collider's shape with the object's scale applied (absolute, per axis), centred on
    // the shape's own centre; nullopt when there is nothing to build (e.g. a missing mesh).
    virtual std::optional<Shape> shape(Vec3 scale) const = 0;
    // Turn of the shape within the object's frame (a capsule lying along X or Z).
    virtual Quat shapeRotation() const { return Quat::identity(); }

    // Colliders travel through Bullet as handles packed into its user pointers, so an event
    // about a collider destroyed since is dropped, never followed.
    static void* userFor(const Component& component);
    static Collider* fromUser(void* user);

protected:
    void onActivate() override;
    void onDeactivate() override;
    // The shape or a flag changed: rebuilt at the next flush.
    void changed();

    // Transform version the physics side last matched.
    uint64_t syncedVersion_ = ~0ull;
    // Set while queued for a rebuild.
    bool queued_ = false;

private:
    friend class PhysicsSystem;
    bool isTrigger_ = false;
    Vec3 center_;
    bool listed_ = false;
    // Its own body (static collider, or trigger under a rigid body).
    std::unique_ptr<PhysicsBody> body_;
    // The rigid body whose shape holds it, when it is part of one.
    Ref<Rigidbody> compound_;
};

}  // namespace engine
