// Rigidbody component: makes its object (and the colliders on it and under it) a body moved
// by physics, or, while kinematic, moved by its transform. A dynamic body drives its
// object's transform after each step; moving the transform from elsewhere teleports it.
// A kinematic body follows its transform, pushing dynamic bodies on the way.
//
// Switching isKinematic takes effect at the next physics step (a switch and its undo in one
// frame cost nothing); the other fields apply at once. A rigid body with no enabled collider
// has nothing to simulate and stays where it is.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;
class Registry;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool kinematic);
    // Kilograms; values that are not positive and finite are ignored.
    float mass() const { return mass_; }
    void setMass(float kg);
    // Per second: with no other force speed falls as exp(-drag * t). Negative reads as 0.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Continuous collision detection, for small fast bodies (limbs hit by a car).
    bool continuous() const { return continuous_; }
    void setContinuous(bool continuous);

    // Metres per second; zero while kinematic. Setting it on a body about to become dynamic
    // takes effect when it does.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Newton-seconds through the centre of mass; dynamic bodies only.
    void addImpulse(Vec3 impulse);

    // The Bullet side (for the vehicle kit's chassis); null until the physics system has
    // built it, and while there is no collider.
    PhysicsBody* body() const { return body_.get(); }

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class PhysicsSystem;
    bool kinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool continuous_ = false;
    std::optional<Vec3> pendingVelocity_;
    bool queued_ = false;
    bool motionQueued_ = false;
    bool listed_ = false;
    std::unique_ptr<PhysicsBody> body_;
    uint64_t syncedVersion_ = ~0ull;
    int depth_ = 0;
    // For a body that is part of a character (a limb): that character's limbs, shared.
    std::shared_ptr<struct CharacterLimbs> limbs_;
};

void registerRigidbody(Registry& registry);

}  // namespace engine
