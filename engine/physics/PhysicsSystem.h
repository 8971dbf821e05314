// The physics of a running scene: a PhysicsWorld kept in step with the scene's collider,
// rigid body and character controller components. Each fixed step it builds what changed,
// moves kinematic bodies and moved colliders to their transforms, steps the world, writes
// dynamic bodies back to their transforms (parents first), then delivers trigger enter/exit
// and collision enter to the behaviours concerned.
//
// A character's kinematic limbs cost nothing while no moving body, trigger or query comes
// near the character: they are left dormant where they were and woken at their places when
// something does (a car driving up, a round fired along them), so that everything that can
// touch or hit them meets them where the animation has put them. So does the character's
// capsule while it stands still: moved, or with something near, it is awake again.
//
// Created on first use by a physics component of the scene (PhysicsSystem::of).
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Service.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;
class CharacterController;

struct RaycastHit {
    Collider* collider = nullptr;
    // The collider's rigid body, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    // Metres from the origin.
    float distance = 0;
};

// The kinematic limbs of one character, and whether something is near enough to need them.
struct CharacterLimbs {
    Ref<Object> character;
    Ref<CharacterController> controller;
    // Where its capsule stood at the last step.
    Vec3 capsuleAt;
    bool capsuleSeen = false;
    std::vector<Ref<Rigidbody>> bodies;
    // Metres from the character's origin that its limbs have been seen to reach.
    float reach = 2.5f;
    uint64_t decidedAt = 0;
    bool needed = true;
};

class PhysicsSystem : public Service {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The scene's system, or null when it has none yet.
    static PhysicsSystem* find(const Scene* scene);
    // The scene's system, made if need be.
    static PhysicsSystem& of(Scene& scene);

    PhysicsWorld& world() { return world_; }

    void fixedStep(float dt) override;
    // Builds what changed since the last step; queries and moves do this themselves.
    void flush();

    // Closest collider along a ray / under a swept sphere; triggers only when asked.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask = PhysicsGroup::Solid,
                                      bool includeTriggers = false);
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         int mask = PhysicsGroup::Solid, bool includeTriggers = false);

    // Wakes the dormant limbs of characters within `radius` of the segment from `origin`
    // along `direction` for `maxDistance` metres, so that a query made straight on the world
    // (a weapon's rounds) meets them where they are. The casts above do this themselves.
    void wakeAlong(Vec3 origin, Vec3 direction, float maxDistance, float radius = 0);

    // Component side: something about it changed and must be rebuilt.
    void queue(Collider& collider);
    void queue(Rigidbody& rigidbody);
    // A kinematic switch to apply before the next step.
    void queueMotion(Rigidbody& rigidbody);

    // Bodies sharing this id are parts of one character (its capsule, limbs and triggers)
    // and never touch each other: the nearest object up the tree with a character
    // controller, else 0.
    static uint32_t ownerOf(const Object& object);

private:
    void rebuildCollider(Collider& collider);
    void rebuildRigidbody(Rigidbody& rigidbody);
    void rebuildCharacter(CharacterController& controller);
    void syncBeforeStep();
    // The limbs of the character `rb` belongs to (null when it belongs to none).
    std::shared_ptr<CharacterLimbs> limbsOf(Rigidbody& rb);
    // Whether a moving body or a trigger is near the character this step.
    bool needed(CharacterLimbs& limbs);
    void gatherNearby();
    void wake(CharacterLimbs& limbs);
    // Capsules standing where they stood at the last step, with nothing near, go dormant.
    void restCapsules();
    void writeBack();
    // The dynamic rigid bodies, so that the steps' looks at moving bodies pass over the many
    // kinematic limbs; made again after any rebuild, motion switch or reorder.
    const std::vector<Ref<Rigidbody>>& dynamicBodies();
    void deliver(const std::vector<ContactEvent>& events);
    // Drops entries whose component or body is gone.
    template <class T>
    static void prune(std::vector<Ref<T>>& list);
    std::optional<RaycastHit> hitFrom(const std::optional<QueryHit>& hit) const;

    PhysicsWorld world_;
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<Ref<Rigidbody>> dirtyMotion_;
    // Components that own bodies, for the per-step transform sync.
    std::vector<Ref<Rigidbody>> rigidbodies_;
    std::vector<Ref<Collider>> standalone_;
    bool depthOrderStale_ = false;
    // The dynamic ones among them, in the same order (see dynamicBodies).
    std::vector<Ref<Rigidbody>> dynamic_;
    bool dynamicStale_ = true;
    // Characters with kinematic limbs, by the character's handle index.
    std::unordered_map<uint32_t, std::weak_ptr<CharacterLimbs>> characters_;
    // This step's boxes that a character's limbs must be awake near: moving bodies (grown by
    // their travel over a few steps) and triggers.
    struct Box {
        Vec3 lo, hi;
    };
    std::vector<Box> nearby_;
    uint64_t steps_ = 0;
    float dt_ = 0.02f;
};

}  // namespace engine
