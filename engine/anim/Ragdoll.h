// Ragdoll: the limb bodies of a humanoid character (Humanoid.h), joined by hinges (spine,
// knees, elbows) and cone-twists (neck, hips, shoulders). While held its bodies are
// kinematic and follow the limbs wherever the Animator puts them; released, they are
// dynamic and physics moves the limbs.
//
// The limbs, their Rigidbodies and colliders (box, capsule or sphere) come from scene data
// or buildHumanoid; the ragdoll takes those on the named limb objects under its object and
// records their rest places the first time it becomes active. Joints are made at a fixed
// step once every limb body exists, set as if the limbs stood at rest, and made again
// whenever the physics system rebuilds a limb body (after its colliders were switched off
// and on, say).
//
// Hooks: becoming active makes the bodies kinematic unless released; fixedUpdate (before the
// physics step) makes the joints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Humanoid.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class BoxCollider;
class CapsuleCollider;
class Collider;
class PhysicsBody;
class PhysicsJoint;
class Registry;
class Rigidbody;

class Ragdoll : public Behaviour {
public:
    Ragdoll();
    ~Ragdoll() override;

    // Linear drag per second the limb bodies get when released.
    float releaseDrag = 0.05f;

    // Lets physics take the limbs: switches off the Animator on this object and makes every
    // limb body dynamic, moving at `velocity` (m/s) to begin with.
    void release();
    void releaseWith(Vec3 velocity);
    // Takes the limbs back: bodies kinematic again, the character's object moved under the
    // hips (the limbs stay where they lie), and the Animator switched on to get up.
    void restore();
    bool isReleased() const { return released_; }
    // The registry's "released": true releases, false restores (nothing when unchanged).
    void setReleased(bool released) {
        if (released != released_) released ? release() : restore();
    }
    // Switches every limb collider on or off (off: the limbs touch nothing and are hit by no
    // query; a released ragdoll's bodies then stay where they are).
    void setCollidersEnabled(bool enabled);

    Object* limb(Limb l) const { return limbs_[static_cast<size_t>(l)].get(); }
    Rigidbody* body(Limb l) const;
    // The limbs' rigid bodies and colliders, in Limb order (missing ones left out).
    std::vector<Rigidbody*> bodies() const;
    std::vector<Collider*> colliders() const;
    std::vector<BoxCollider*> boxColliders() const;
    std::vector<CapsuleCollider*> capsuleColliders() const;
    // Joints in place now (10 for a full humanoid once its bodies exist).
    int jointCount() const;

    void fixedUpdate() override;

protected:
    void onActivate() override;

private:
    // One per joint of the skeleton, in a fixed order; `a` and `b` are the ids of the
    // parent's and the child's bodies it was made for (ids are never reused in a world, so
    // a rebuilt body is told apart even at the same address).
    struct Joint {
        std::unique_ptr<PhysicsJoint> joint;
        uint64_t a = 0;
        uint64_t b = 0;
    };
    static constexpr size_t kJointCount = kLimbCount - 1;

    bool findLimbsOnce();
    void setKinematic(bool kinematic);
    // Whether joint `i` links the bodies its limbs have now (or rightly has none).
    bool jointCurrent(size_t i) const;
    void buildJoints();

    bool found_ = false;
    bool released_ = false;
    // The physics world's body epoch when the joints were last found current.
    uint64_t checkedEpoch_ = 0;
    std::array<Ref<Object>, kLimbCount> limbs_{};
    std::array<Ref<Rigidbody>, kLimbCount> bodies_{};
    // Rest places relative to this object.
    std::array<Vec3, kLimbCount> restPosition_{};
    std::array<Quat, kLimbCount> restRotation_{};
    // Default-initialised (not `{}`): clang would then need PhysicsJoint complete here.
    std::array<Joint, kJointCount> joints_;
};

void registerRagdoll(Registry& registry);

}  // namespace engine
