// Plain data shared by the physics world, its bodies, queries and contact events.
// Units: metres, seconds, kilograms; rotations are quaternions in world space (+Y up).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class TriangleMesh;
class PhysicsBody;

// Collision groups. Which groups touch which is fixed in PhysicsWorld.cpp:
//   static    - dynamic only (static geometry never pairs with kinematic bodies, triggers
//               or characters, which keeps a city of meshes cheap);
//   dynamic   - everything;
//   kinematic - dynamic and triggers;
//   trigger   - dynamic, kinematic and characters (never static or other triggers);
//   character - dynamic and triggers (characters meet static geometry by sweeps).
namespace PhysicsGroup {
constexpr int Static = 1 << 0;
constexpr int Dynamic = 1 << 1;
constexpr int Kinematic = 1 << 2;
constexpr int Trigger = 1 << 3;
constexpr int Character = 1 << 4;
// Everything that can be hit by a query unless triggers are asked for.
constexpr int Solid = Static | Dynamic | Kinematic | Character;
constexpr int All = Solid | Trigger;
}  // namespace PhysicsGroup

// Box of full edge lengths `size` (metres), centred on the body.
struct BoxShape {
    Vec3 size{1, 1, 1};
};

struct SphereShape {
    float radius = 0.5f;
};

// Capsule along the body's Y axis. `height` is the full height including both caps; a
// height below 2 * radius gives a sphere, as a capsule cannot be shorter than its caps.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};

// Static (or kinematic) triangle mesh; the mesh is shared between bodies that use it.
struct MeshShape {
    std::shared_ptr<const TriangleMesh> mesh;
    Vec3 scale{1, 1, 1};
};

using ConvexShape = std::variant<BoxShape, SphereShape, CapsuleShape>;

// One child of a compound: a convex shape placed at `offset`/`rotation` in the body's frame.
// `user` identifies the child in contact events and query hits (e.g. its collider).
struct CompoundChild {
    ConvexShape shape;
    Vec3 offset;
    Quat rotation;
    void* user = nullptr;
};

struct CompoundShape {
    std::vector<CompoundChild> children;
};

using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, CompoundShape>;

enum class BodyMotion {
    // Never moves on its own; may be teleported. A collider without a rigid body.
    Static,
    // Moved by the simulation; may be switched to Kinematic and back at run time.
    Dynamic,
    // Moved by its owner through moveKinematic; pushes dynamic bodies, ignores forces.
    Kinematic,
};

// Everything needed to create a body. Defaults match a 1 kg dynamic box at the origin.
struct BodyDesc {
    Shape shape = BoxShape{};
    BodyMotion motion = BodyMotion::Dynamic;
    // Kilograms; used while the body is dynamic (kept while it is kinematic).
    float mass = 1.0f;
    // Linear drag per second: with no other force, speed falls as exp(-drag * t).
    float linearDrag = 0.0f;
    // Angular drag per second, same law.
    float angularDrag = 0.05f;
    float friction = 0.5f;
    float restitution = 0.0f;
    // Trigger: reports enter/exit, never pushes or is pushed. Static or kinematic only.
    bool isTrigger = false;
    // Continuous collision for fast small bodies (limbs hit by a car).
    bool continuous = false;
    Vec3 position;
    Quat rotation;
    // Handed back in contact events and query hits; the component layer routes by it.
    void* user = nullptr;
    // Bodies that share a non-zero owner never touch each other, and a character controller
    // with that owner does not collide with them (a character's own limbs and trigger).
    uint32_t owner = 0;
};

enum class ContactKind {
    TriggerEnter,
    TriggerExit,
    CollisionEnter,
    CollisionExit,
};

// One side of a contact pair.
struct ContactSide {
    // The body's user pointer (BodyDesc::user).
    void* body = nullptr;
    // The touched compound child's user pointer, or `body` when the body is not a compound
    // or the child has none.
    void* collider = nullptr;
    // Index of the touched compound child, -1 for a plain shape.
    int child = -1;
    bool isTrigger = false;
};

// Raised once when a pair starts touching and once when it stops (or a side is removed,
// disabled or destroyed). Both sides are named; deliver to each, telling it the other.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    ContactSide a;
    ContactSide b;
    // Enter events only: a contact point in world space, and the normal pointing from b to a.
    Vec3 point;
    Vec3 normal;
};

// What a ray or sphere cast may hit. Triggers are never hit unless `includeTriggers`
// (which adds them to the groups in `mask`).
struct QueryFilter {
    int mask = PhysicsGroup::Solid;
    bool includeTriggers = false;
    // Skipped by the query (e.g. the caster's own body).
    const PhysicsBody* ignore = nullptr;
    // Bodies with this non-zero owner are skipped.
    uint32_t ignoreOwner = 0;
};

struct QueryHit {
    Vec3 point;
    // Surface normal at the hit, facing the caster.
    Vec3 normal;
    // Metres along the cast from its origin (for a sphere cast: of the sphere's centre).
    float distance = 0;
    PhysicsBody* body = nullptr;
    // The body's user pointer, and the compound child's when a child was hit.
    void* user = nullptr;
    void* collider = nullptr;
    int child = -1;
};

}  // namespace engine
