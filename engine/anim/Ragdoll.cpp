/*
 * Hands the limbs back and forth between the Animator and physics, and keeps the joints between
 * their bodies up to date. findLimbsOnce() must succeed before anything else has limbs to work on,
 * so the entry points call it first; it also records the rest pose that buildJoints() relies on.
 * release and restore flip released_, the bodies' kinematic state and the Animator together.
 * fixedUpdate() compares the body ids stored with each joint against the present bodies and
 * rebuilds the whole set when one differs.
 */
#include "engine/anim/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Decides which joint the world is asked for and how a, b and c of a row are read; a hinge leaves
// c unused.
enum class JointKind { Hinge, ConeTwist };

// How each limb hangs from its parent. Axes in the character's frame at rest; limits in
// degrees (hinge: low, high; cone-twist: swing, swing, twist). Hinge angles are positive
// where a hanging limb swings backwards and the spine tips forwards, which is a turn
// about +X for us and so, by Bullet's measure of the hinge angle, a hinge about -X.
struct JointRow {
    Limb child;
    JointKind kind;
    Vec3 axis;
    float a, b, c;
};

// A row's index is also its index in joints_. Hips has no row because it has no parent, which is
// why limbParent() can be dereferenced for each child here. Knees run from 0 to 90 and elbows from
// -90 to 0, so they bend opposite ways about the same axis.
const JointRow kJoints[kLimbCount - 1] = {
    {Limb::Spine, JointKind::Hinge, {-1, 0, 0}, -45, 90, 0},
    {Limb::Head, JointKind::ConeTwist, {0, 1, 0}, 45, 45, 90},
    {Limb::UpperLegL, JointKind::ConeTwist, {0, -1, 0}, 45, 45, 0},
    {Limb::UpperLegR, JointKind::ConeTwist, {0, -1, 0}, 45, 45, 0},
    {Limb::LowerLegL, JointKind::Hinge, {-1, 0, 0}, 0, 90, 0},
    {Limb::LowerLegR, JointKind::Hinge, {-1, 0, 0}, 0, 90, 0},
    {Limb::UpperArmL, JointKind::ConeTwist, {0, -1, 0}, 90, 90, 0},
    {Limb::UpperArmR, JointKind::ConeTwist, {0, -1, 0}, 90, 90, 0},
    {Limb::LowerArmL, JointKind::Hinge, {-1, 0, 0}, -90, 0, 0},
    {Limb::LowerArmR, JointKind::Hinge, {-1, 0, 0}, -90, 0, 0},
};

// Null covers both a limb without a Rigidbody and a Rigidbody that has no physics body at the
// moment.
PhysicsBody* physicsBody(const Rigidbody* rb) { return rb ? rb->body() : nullptr; }

}  // namespace

// Defined here because destroying the joints' unique_ptrs needs the complete PhysicsJoint, which
// the header only declares.
Ragdoll::Ragdoll() = default;
Ragdoll::~Ragdoll() = default;

// Retried on later calls until at least one limb turns up, then fixed. The pose the limbs have at
// that moment becomes the rest pose, so it should be taken before anything bends them.
bool Ragdoll::findLimbsOnce() {
    if (found_) return true;
    LimbObjects found = findLimbs(object());
    const Transform& root = object().transform();
    // The conjugate of a unit quaternion is its inverse, so this takes world rotations into the
    // character's frame; buildJoints() multiplies by the root's rotation to go back.
    const Quat toLocal = root.rotation().conjugate();
    for (size_t i = 0; i < kLimbCount; ++i) {
        limbs_[i] = found[i];
        if (!found[i]) continue;
        found_ = true;
        bodies_[i] = found[i]->getComponent<Rigidbody>();
        restPosition_[i] = root.inverseTransformPoint(found[i]->transform().position());
        restRotation_[i] = toLocal * found[i]->transform().rotation();
    }
    return found_;
}

// Falls back to a fresh lookup when the stored reference is empty, so a Rigidbody added after the
// limbs were found is still used.
Rigidbody* Ragdoll::body(Limb l) const {
    if (Rigidbody* rb = bodies_[static_cast<size_t>(l)].get()) return rb;
    Object* o = limb(l);
    return o ? o->getComponent<Rigidbody>() : nullptr;
}

std::vector<Rigidbody*> Ragdoll::bodies() const {
    std::vector<Rigidbody*> out;
    for (size_t i = 0; i < kLimbCount; ++i)
        if (Rigidbody* rb = body(static_cast<Limb>(i))) out.push_back(rb);
    return out;
}

std::vector<Collider*> Ragdoll::colliders() const {
    std::vector<Collider*> out;
    for (auto& ref : limbs_)
        if (Object* o = ref.get())
            for (Collider* c : o->getComponents<Collider>()) out.push_back(c);
    return out;
}

std::vector<BoxCollider*> Ragdoll::boxColliders() const {
    std::vector<BoxCollider*> out;
    for (auto& ref : limbs_)
        if (Object* o = ref.get())
            for (BoxCollider* c : o->getComponents<BoxCollider>()) out.push_back(c);
    return out;
}

std::vector<CapsuleCollider*> Ragdoll::capsuleColliders() const {
    std::vector<CapsuleCollider*> out;
    for (auto& ref : limbs_)
        if (Object* o = ref.get())
            for (CapsuleCollider* c : o->getComponents<CapsuleCollider>()) out.push_back(c);
    return out;
}

// If either body is missing, having no joint counts as current, so an incomplete skeleton does not
// cause endless rebuilding. Otherwise both ids must match: a joint made for bodies 3 and 7 is
// stale once the child's body has become 12.
bool Ragdoll::jointCurrent(size_t i) const {
    const Limb child = kJoints[i].child;
    PhysicsBody* a = physicsBody(body(*limbParent(child)));
    PhysicsBody* b = physicsBody(body(child));
    const Joint& j = joints_[i];
    if (!a || !b) return !j.joint;
    return j.joint && j.a == a->id() && j.b == b->id();
}

int Ragdoll::jointCount() const {
    int n = 0;
    // The joint itself is tested as well, because jointCurrent() is also true for a pair that
    // rightly has none.
    for (size_t i = 0; i < kJointCount; ++i)
        if (joints_[i].joint && jointCurrent(i)) ++n;
    return n;
}

void Ragdoll::setKinematic(bool kinematic) {
    for (Rigidbody* rb : bodies()) rb->setIsKinematic(kinematic);
}

void Ragdoll::onActivate() {
    Behaviour::onActivate();
    findLimbsOnce();
    // released_ may already be set before activation, and the bodies must then stay as release
    // left them.
    if (!released_) setKinematic(true);
}

void Ragdoll::release() { releaseWith({}); }

// The Animator goes off first so that it stops writing the limb transforms physics is about to
// drive. Every body gets the same velocity, so the character sets off as a whole without straining
// its joints. Calling it again while released sets the drag and velocity anew.
void Ragdoll::releaseWith(Vec3 velocity) {
    findLimbsOnce();
    released_ = true;
    if (Animator* animator = object().getComponent<Animator>()) animator->setEnabled(false);
    for (Rigidbody* rb : bodies()) {
        rb->setIsKinematic(false);
        rb->setDrag(releaseDrag);
        rb->setVelocity(velocity);
    }
}

void Ragdoll::restore() {
    if (!findLimbsOnce()) return;
    released_ = false;
    setKinematic(true);
    // Stand the character where its hips lie, keeping the limbs where they are.
    if (Object* hips = limb(Limb::Hips)) {
        // The limbs hang below the root, so moving it drags them along; the hips' world pose is
        // saved first and put back after. With the root at (0, 0, 0) and the hips at (3, 0.2, 1),
        // the root goes to (3, 0, 1) and the hips stay put. The root keeps its height and
        // rotation.
        Transform& root = object().transform();
        const Vec3 hipsAt = hips->transform().position();
        const Quat hipsTurn = hips->transform().rotation();
        root.setPosition({hipsAt.x, root.position().y, hipsAt.z});
        hips->transform().setPositionAndRotation(hipsAt, hipsTurn);
    }
    if (Animator* animator = object().getComponent<Animator>()) {
        // Enabled before playing: activation starts a short crossfade, which play() then replaces
        // with GetUp's full-length blend. In the other order the short one would win.
        animator->setEnabled(true);
        animator->play(Clip::GetUp);
    }
}

void Ragdoll::setCollidersEnabled(bool enabled) {
    findLimbsOnce();
    for (Collider* c : colliders()) c->setEnabled(enabled);
}

void Ragdoll::fixedUpdate() {
    if (!findLimbsOnce()) return;
    PhysicsSystem* physics = PhysicsSystem::find(scene());
    if (!physics) return;
    // No body made or gone in the world since the last look: the joints are as they were.
    if (physics->world().bodyEpoch() == checkedEpoch_) return;
    // One stale joint is enough, since buildJoints() replaces them all.
    for (size_t i = 0; i < kJointCount; ++i)
        if (!jointCurrent(i)) {
            buildJoints();
            break;
        }
    // Read again rather than reused from above, because buildJoints() may itself have had queued
    // bodies built and so changed the epoch.
    checkedEpoch_ = physics->world().bodyEpoch();
}

void Ragdoll::buildJoints() {
    PhysicsSystem* physics = PhysicsSystem::find(scene());
    if (!physics) return;
    // Bodies queued for building are built now rather than at this step.
    physics->flush();
    for (Joint& j : joints_) j = Joint{};

    std::array<PhysicsBody*, kLimbCount> bodies{};
    for (size_t i = 0; i < kLimbCount; ++i) bodies[i] = physicsBody(body(static_cast<Limb>(i)));

    // Joint frames are taken from where the bodies are: put them at rest for the moment.
    const Transform& root = object().transform();
    const Quat turn = root.rotation();
    std::array<Vec3, kLimbCount> savedPosition{};
    std::array<Quat, kLimbCount> savedRotation{};
    for (size_t i = 0; i < kLimbCount; ++i) {
        if (!bodies[i]) continue;
        savedPosition[i] = bodies[i]->position();
        savedRotation[i] = bodies[i]->rotation();
        // Limits count from the pose the joint is made in. A knee bent by 60 degrees at this point
        // would get a range of 60 to 150 instead of 0 to 90.
        bodies[i]->teleport(root.transformPoint(restPosition_[i]), turn * restRotation_[i]);
    }

    PhysicsWorld& world = physics->world();
    for (size_t i = 0; i < kJointCount; ++i) {
        const JointRow& row = kJoints[i];
        const size_t child = static_cast<size_t>(row.child);
        const size_t parent = static_cast<size_t>(*limbParent(row.child));
        PhysicsBody* a = bodies[parent];
        PhysicsBody* b = bodies[child];
        // The entry keeps its empty joint, and the pair is tried again when a new body changes the
        // epoch.
        if (!a || !b) continue;
        // A limb's origin is the joint it turns about, so the child's rest position is the pivot.
        const Vec3 pivot = root.transformPoint(restPosition_[child]);
        const Vec3 axis = turn * row.axis;
        Joint& j = joints_[i];
        j.a = a->id();
        j.b = b->id();
        if (row.kind == JointKind::Hinge)
            j.joint = world.createHingeJoint(*a, *b, {pivot, axis, row.a, row.b});
        else
            j.joint = world.createConeTwistJoint(*a, *b, {pivot, axis, row.a, row.b, row.c});
    }

    // Back where they were; kinematic ones where their limbs are now.
    for (size_t i = 0; i < kLimbCount; ++i) {
        if (!bodies[i]) continue;
        if (bodies[i]->isKinematic()) {
            const Transform& t = limbs_[i]->transform();
            bodies[i]->teleport(t.position(), t.rotation());
        } else {
            bodies[i]->teleport(savedPosition[i], savedRotation[i]);
        }
    }
}

void registerRagdoll(Registry& r) {
    r.add<Ragdoll>("Ragdoll")
        .field("releaseDrag", &Ragdoll::releaseDrag)
        .property("released", &Ragdoll::isReleased, &Ragdoll::setReleased)
        .op("release", &Ragdoll::release)
        .op("restore", &Ragdoll::restore);
}

}  // namespace engine
