/*
 * Connects scene components to the physics world: it turns colliders, rigid bodies and character
 * controllers into bodies and carries poses and contacts between the two sides. Changed components
 * are queued and rebuilt together in flush(), which runs at the start of each fixed step and
 * before each query. A step then pushes transforms into the world, simulates, writes dynamic
 * bodies back to their transforms and delivers contacts. Version numbers saved at each sync tell
 * whether a transform was moved by someone else since. Kinematic limbs with nothing near their
 * character sleep until a step or query needs them.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Where a collider's own body sits: its object, moved by its (scaled) centre.
void colliderPose(const Collider& c, Vec3& position, Quat& rotation) {
    const Transform& t = c.object().transform();
    Quat turn = t.rotation();
    // The centre is scaled first, then turned, then moved: centre (0, 1, 0) on an unturned object
    // at (5, 0, 0) with scale 2 lands at (5, 2, 0). Negative scale counts by its size, so a
    // mirrored object does not flip the centre.
    position = t.position() + turn * scale(c.center(), absolute(c.object().transform().lossyScale()));
    rotation = turn * c.shapeRotation();
}

int depthOf(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

bool isConvex(const Shape& shape) {
    return !std::holds_alternative<MeshShape>(shape) && !std::holds_alternative<CompoundShape>(shape);
}

ConvexShape toConvex(const Shape& shape) {
    if (auto* b = std::get_if<BoxShape>(&shape)) return *b;
    if (auto* s = std::get_if<SphereShape>(&shape)) return *s;
    // Relies on isConvex() having passed; std::get throws for a mesh or a compound.
    return std::get<CapsuleShape>(shape);
}

Shape toShape(const ConvexShape& shape) {
    return std::visit([](const auto& s) -> Shape { return s; }, shape);
}

// Metres added round a moving body's box on top of its travel, and steps of travel allowed
// for, so that limbs are awake at their places a few steps before anything can reach them.
constexpr float kNearMargin = 1.0f;
constexpr float kNearSteps = 4.0f;

float squaredDistanceToBox(Vec3 p, Vec3 lo, Vec3 hi) {
    // On each axis at most one side is positive, and inside the box neither is. For x = 5 and a
    // box from 1 to 3 the maximum of -4, 0 and 2 is 2.
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = dot(ab, ab);
    // t is the nearest point's share of the way from a to b, held between the ends; a segment of
    // no length counts as the point a.
    const float t = len2 > 0 ? clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return distance(p, a + ab * t);
}

// A kinematic body sweeps to its transform's new place (and pushes what is in the way),
// unless the place is too far for one step to be motion: a spawn or a console move jumps,
// rather than fling what stands near the destination. Other bodies jump.
void follow(PhysicsBody& body, Vec3 position, Quat rotation) {
    constexpr float kJump = 2.0f;  // metres in one step: 100 m/s at 0.02 s
    if (body.isKinematic() && distance(body.position(), position) < kJump)
        body.moveKinematic(position, rotation);
    else
        body.teleport(position, rotation);
}

}  // namespace

template <class T>
void PhysicsSystem::prune(std::vector<Ref<T>>& list) {
    // Clearing listed_ matters for a component that lives on without a body: it lets a later
    // rebuild list it again. While the flag is set, rebuilds add no second entry.
    std::erase_if(list, [](const Ref<T>& ref) {
        T* c = ref.get();
        if (c && c->body_) return false;
        if (c) c->listed_ = false;
        return true;
    });
}

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::find(const Scene* scene) { return scene ? scene->service<PhysicsSystem>() : nullptr; }

PhysicsSystem& PhysicsSystem::of(Scene& scene) { return scene.services().emplace<PhysicsSystem>(); }

uint32_t PhysicsSystem::ownerOf(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (o->getComponent<CharacterController>()) return o->handleId().index;
    return 0;
}

void PhysicsSystem::queue(Collider& collider) {
    // The flag keeps one entry per component however often it changes before the next flush.
    if (collider.queued_) return;
    collider.queued_ = true;
    dirtyColliders_.push_back(&collider);
}

void PhysicsSystem::queue(Rigidbody& rigidbody) {
    if (rigidbody.queued_) return;
    rigidbody.queued_ = true;
    dirtyBodies_.push_back(&rigidbody);
}

void PhysicsSystem::queueMotion(Rigidbody& rigidbody) {
    if (rigidbody.motionQueued_) return;
    rigidbody.motionQueued_ = true;
    dirtyMotion_.push_back(&rigidbody);
}

void PhysicsSystem::flush() {
    // Colliders first: they tell which rigid bodies need a new shape.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        // The list is moved out before the walk because rebuilding can queue more components. A
        // collider that leaves or joins a rigid body queues that body, which the second half of
        // the same round handles; the loop ends when both lists stay empty.
        auto colliders = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        for (auto& ref : colliders)
            if (Collider* c = ref.get()) {
                // Cleared before the rebuild, so a change made during it is queued for another
                // round.
                c->queued_ = false;
                rebuildCollider(*c);
            }
        auto bodies = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        for (auto& ref : bodies)
            if (Rigidbody* rb = ref.get()) {
                rb->queued_ = false;
                rebuildRigidbody(*rb);
            }
    }
    // Motion comes last, when the bodies exist. A body created just now already has the wanted
    // motion, so the comparison below skips it.
    auto motion = std::move(dirtyMotion_);
    dirtyMotion_.clear();
    for (auto& ref : motion) {
        Rigidbody* rb = ref.get();
        if (!rb) continue;
        rb->motionQueued_ = false;
        if (!rb->body_ || rb->body_->isKinematic() == rb->kinematic_) continue;
        rb->body_->setKinematic(rb->kinematic_);
        dynamicStale_ = true;
        // Made dynamic: start from the transform it has now, not from the last step's.
        rb->syncedVersion_ = ~0ull;
        // A kinematic body ignores setLinearVelocity(), so the pending velocity is applied only
        // after the switch. It is dropped even when the body turned kinematic.
        if (!rb->kinematic_ && rb->pendingVelocity_) rb->body_->setLinearVelocity(*rb->pendingVelocity_);
        rb->pendingVelocity_.reset();
    }
}

void PhysicsSystem::rebuildCollider(Collider& c) {
    if (auto* controller = dynamic_cast<CharacterController*>(&c)) return rebuildCharacter(*controller);
    bool active = c.isActiveAndEnabled();
    Rigidbody* rb = active ? c.attachedRigidbody() : nullptr;
    bool inCompound = active && rb && !c.isTrigger();
    // The rigid body that held this collider must rebuild without it. When a collider moves from
    // one rigid body to another, the old one is queued here and the new one below.
    if (Rigidbody* old = c.compound_.get(); old && (old != rb || !inCompound)) queue(*old);
    if (inCompound) {
        c.body_.reset();
        c.compound_ = rb;
        queue(*rb);
        return;
    }
    c.compound_ = nullptr;
    std::optional<Shape> shape = active ? c.shape(absolute(c.object().transform().lossyScale())) : std::nullopt;
    if (!shape) {
        c.body_.reset();
        return;
    }
    BodyDesc desc;
    desc.shape = *shape;
    // A trigger carried by a rigid body follows it as a kinematic body.
    desc.motion = rb ? BodyMotion::Kinematic : BodyMotion::Static;
    desc.isTrigger = c.isTrigger();
    colliderPose(c, desc.position, desc.rotation);
    desc.user = Collider::userFor(c);
    desc.owner = ownerOf(c.object());
    // Reusing the body keeps its touching pairs, so a mere change of shape does not end and
    // restart its contacts. A change of motion or trigger flag takes a new body.
    if (c.body_ && c.body_->motion() == desc.motion && c.body_->isTrigger() == desc.isTrigger &&
        c.body_->setShape(desc.shape).empty()) {
        c.body_->teleport(desc.position, desc.rotation);
    } else {
        // Refused data gives no body; the scene loader has reported it already.
        c.body_ = world_.createBody(desc).body;
    }
    c.syncedVersion_ = c.object().transform().worldVersion();
    if (c.body_ && !c.listed_) {
        c.listed_ = true;
        standalone_.push_back(&c);
    }
}

std::shared_ptr<CharacterLimbs> PhysicsSystem::limbsOf(Rigidbody& rb) {
    Object* character = nullptr;
    CharacterController* controller = nullptr;
    for (Object* o = &rb.object(); o && !character; o = o->parent())
        if ((controller = o->getComponent<CharacterController>())) character = o;
    if (!character) return nullptr;
    // The map holds weak references; the rigid bodies own the record through limbs_, and it goes
    // when the last of them lets go.
    std::weak_ptr<CharacterLimbs>& slot = characters_[character->handleId().index];
    std::shared_ptr<CharacterLimbs> limbs = slot.lock();
    // The slot is keyed by handle index alone, so the character is compared too before its record
    // is shared.
    if (!limbs || limbs->character.get() != character) {
        limbs = std::make_shared<CharacterLimbs>();
        limbs->character = character;
        limbs->controller = controller;
        slot = limbs;
    }
    // Rebuilds call this again for the same rigid body, which must not be entered twice.
    if (std::none_of(limbs->bodies.begin(), limbs->bodies.end(),
                     [&](const Ref<Rigidbody>& r) { return r.get() == &rb; }))
        limbs->bodies.push_back(&rb);
    return limbs;
}

const std::vector<Ref<Rigidbody>>& PhysicsSystem::dynamicBodies() {
    // A copy of rigidbodies_ without the kinematic ones, in the same order; writeBack() depends on
    // that order. Bodies can vanish after the list is made, so callers still test each entry.
    if (dynamicStale_) {
        dynamic_.clear();
        for (auto& ref : rigidbodies_)
            if (Rigidbody* rb = ref.get(); rb && rb->body_ && !rb->body_->isKinematic()) dynamic_.push_back(ref);
        dynamicStale_ = false;
    }
    return dynamic_;
}

void PhysicsSystem::rebuildRigidbody(Rigidbody& rb) {
    dynamicStale_ = true;
    if (!rb.isActiveAndEnabled()) {
        rb.body_.reset();
        return;
    }
    rb.limbs_ = limbsOf(rb);
    // The rigid body's shape: every enabled solid collider on its object and below, down to
    // objects that carry a rigid body of their own.
    const Transform& frame = rb.object().transform();
    Vec3 origin = frame.position();
    // The conjugate undoes the rotation; child poses are stored relative to the body, with scale
    // already in the shapes and offsets.
    Quat toLocal = frame.rotation().conjugate();
    std::vector<CompoundChild> children;
    std::vector<Collider*> members;
    auto collect = [&](auto& self, Object& o) -> void {
        for (Collider* c : o.getComponents<Collider>()) {
            if (dynamic_cast<CharacterController*>(c) || !c->isActiveAndEnabled() || c->isTrigger()) continue;
            std::optional<Shape> shape = c->shape(absolute(o.transform().lossyScale()));
            if (!shape || !isConvex(*shape)) continue;
            Vec3 position;
            Quat rotation;
            colliderPose(*c, position, rotation);
            children.push_back(
                {toConvex(*shape), toLocal * (position - origin), toLocal * rotation, Collider::userFor(*c)});
            members.push_back(c);
            // Remembering the owner lets rebuildCollider() queue this rigid body when the collider
            // changes sides; its own body goes, or it would collide twice.
            c->compound_ = &rb;
            c->body_.reset();
        }
        for (const auto& child : o.children()) {
            Rigidbody* own = child->getComponent<Rigidbody>();
            // An active rigid body below takes its own colliders; a disabled one does not, so
            // those fall to this body.
            if (own && own->isActiveAndEnabled()) continue;
            self(self, *child);
        }
    };
    collect(collect, rb.object());
    if (children.empty()) {
        rb.body_.reset();
        return;
    }
    Shape shape;
    const CompoundChild& first = children.front();
    Quat q = first.rotation;
    // A single child needs no compound when it sits at the origin unturned. q and -q are the same
    // rotation, hence the absolute value of w; a capsule turned by 90 degrees has w near 0.707 and
    // stays a compound.
    bool plain = children.size() == 1 && length(first.offset) < 1e-6f && std::fabs(std::fabs(q.w) - 1.0f) < 1e-6f;
    if (plain)
        shape = toShape(first.shape);
    else
        shape = CompoundShape{children};

    if (rb.body_ && rb.body_->setShape(shape).empty()) {
        rb.body_->setUser(Collider::userFor(*members.front()));
        return;
    }
    BodyDesc desc;
    desc.shape = shape;
    desc.motion = rb.kinematic_ ? BodyMotion::Kinematic : BodyMotion::Dynamic;
    desc.mass = rb.mass_;
    desc.linearDrag = rb.drag_;
    desc.angularDrag = rb.angularDrag_;
    desc.continuous = rb.continuous_;
    desc.position = origin;
    desc.rotation = frame.rotation();
    desc.user = Collider::userFor(*members.front());
    desc.owner = ownerOf(rb.object());
    rb.body_ = world_.createBody(desc).body;
    if (!rb.body_) return;
    if (!rb.kinematic_ && rb.pendingVelocity_) rb.body_->setLinearVelocity(*rb.pendingVelocity_);
    rb.pendingVelocity_.reset();
    rb.syncedVersion_ = frame.worldVersion();
    rb.depth_ = depthOf(rb.object());
    // The new entry goes to the end, so the list has to be sorted by depth again before the next
    // write-back.
    if (!rb.listed_) {
        rb.listed_ = true;
        rigidbodies_.push_back(&rb);
        depthOrderStale_ = true;
    }
}

void PhysicsSystem::rebuildCharacter(CharacterController& cc) {
    if (!cc.isActiveAndEnabled()) {
        if (cc.motor_) cc.motor_->setEnabled(false);
        return;
    }
    Vec3 s = absolute(cc.object().transform().lossyScale());
    // Radius 0.3 and height 1.8 with scale (1, 2, 1.5) become 0.45 and 3.6: the wider horizontal
    // scale sets the radius, so the capsule stays round.
    float radius = cc.radius_ * std::max(s.x, s.z), height = cc.height_ * s.y;
    if (!cc.motor_) {
        CharacterDesc desc;
        desc.radius = radius;
        desc.height = height;
        desc.stepOffset = cc.stepOffset_;
        desc.slopeLimit = cc.slopeLimit_;
        desc.position = cc.capsuleCentre();
        desc.user = Collider::userFor(cc);
        desc.owner = ownerOf(cc.object());
        cc.motor_ = world_.createCharacter(desc);
        cc.syncedVersion_ = cc.object().transform().worldVersion();
    } else {
        cc.motor_->setSize(radius, height);
        cc.motor_->setStepOffset(cc.stepOffset_);
        cc.motor_->setSlopeLimit(cc.slopeLimit_);
        cc.motor_->setEnabled(true);
        // Moved while off, or its centre changed: the capsule goes where the object says.
        if (cc.object().transform().worldVersion() != cc.syncedVersion_ ||
            distance(cc.motor_->position(), cc.capsuleCentre()) > 1e-4f) {
            cc.motor_->teleport(cc.capsuleCentre());
            cc.syncedVersion_ = cc.object().transform().worldVersion();
        }
    }
}

void PhysicsSystem::gatherNearby() {
    nearby_.clear();
    for (auto& ref : dynamicBodies()) {
        Rigidbody* rb = ref.get();
        if (!rb || !rb->body_) continue;
        PhysicsBody& body = *rb->body_;
        if (body.isKinematic() || !body.enabled()) continue;
        const btBroadphaseProxy* proxy = body.bullet().getBroadphaseHandle();
        if (!proxy) continue;
        // At 10 m/s and 0.02 s steps: 1 + 10 * 0.02 * 4 = 1.8 m on every side.
        const float grow = kNearMargin + length(body.linearVelocity()) * dt_ * kNearSteps;
        const Vec3 g{grow, grow, grow};
        nearby_.push_back({fromBullet(proxy->m_aabbMin) - g, fromBullet(proxy->m_aabbMax) + g});
    }
    for (auto& ref : standalone_) {
        PhysicsBody& body = *ref.get()->body_;
        const btBroadphaseProxy* proxy = body.bullet().getBroadphaseHandle();
        if (!body.isTrigger() || !body.enabled() || !proxy) continue;
        const Vec3 g{kNearMargin, kNearMargin, kNearMargin};
        nearby_.push_back({fromBullet(proxy->m_aabbMin) - g, fromBullet(proxy->m_aabbMax) + g});
    }
    // Now and then, forget the characters that are gone.
    if (steps_ % 512 == 0) std::erase_if(characters_, [](const auto& entry) { return entry.second.expired(); });
}

bool PhysicsSystem::needed(CharacterLimbs& limbs) {
    // The answer is worked out once per step and shared by the capsule and the limbs of the
    // character.
    if (limbs.decidedAt == steps_) return limbs.needed;
    limbs.decidedAt = steps_;
    Object* character = limbs.character.get();
    // With the character gone there is nothing to measure from, so its limbs stay awake.
    if (!character) return limbs.needed = true;
    const Vec3 at = character->transform().position();
    // Squares are compared to spare a root: a reach of 1.5 m against a box 2 m away is 2.25
    // against 4, so not needed.
    const float reach2 = limbs.reach * limbs.reach;
    limbs.needed = std::any_of(nearby_.begin(), nearby_.end(),
                               [&](const Box& b) { return squaredDistanceToBox(at, b.lo, b.hi) <= reach2; });
    return limbs.needed;
}

void PhysicsSystem::wake(CharacterLimbs& limbs) {
    limbs.needed = true;
    limbs.decidedAt = steps_;
    for (auto& ref : limbs.bodies) {
        Rigidbody* rb = ref.get();
        if (!rb || !rb->body_ || !rb->body_->dormant()) continue;
        const Transform& t = rb->object().transform();
        rb->body_->wake(t.position(), t.rotation());
        rb->syncedVersion_ = t.worldVersion();
    }
}

void PhysicsSystem::wakeAlong(Vec3 origin, Vec3 direction, float maxDistance, float radius) {
    if (!isFinite(origin) || !isFinite(direction) || !std::isfinite(maxDistance) || length(direction) < 1e-9f) return;
    const Vec3 end = origin + normalize(direction) * std::max(maxDistance, 0.0f);
    for (auto& entry : characters_) {
        std::shared_ptr<CharacterLimbs> limbs = entry.second.lock();
        Object* character = limbs ? limbs->character.get() : nullptr;
        if (!character) continue;
        // The limbs are taken to lie within reach of the character's position, so the segment must
        // pass within reach plus the cast's own radius: 1.2 m and 0.3 m wake them at 1.5 m or
        // less.
        if (distanceToSegment(character->transform().position(), origin, end) <= limbs->reach + radius) wake(*limbs);
    }
}

void PhysicsSystem::restCapsules() {
    for (auto& entry : characters_) {
        std::shared_ptr<CharacterLimbs> limbs = entry.second.lock();
        CharacterController* cc = limbs ? limbs->controller.get() : nullptr;
        CharacterMotor* motor = cc ? cc->motor() : nullptr;
        if (!motor || !motor->enabled()) continue;
        const Vec3 at = motor->position();
        // Exact comparison: any movement at all keeps the capsule awake. The first look has
        // nothing to compare with, so it counts as moving.
        const bool still = limbs->capsuleSeen && at.x == limbs->capsuleAt.x && at.y == limbs->capsuleAt.y &&
                           at.z == limbs->capsuleAt.z;
        limbs->capsuleAt = at;
        limbs->capsuleSeen = true;
        motor->body().setDormant(still && !needed(*limbs));
    }
}

void PhysicsSystem::syncBeforeStep() {
    // The order matters: pruning lets the standalone list be dereferenced without tests, the new
    // step count expires old decisions, and needed() reads the boxes that gatherNearby() collects.
    prune(standalone_);
    ++steps_;
    gatherNearby();
    restCapsules();
    // Entries whose component or body is gone are skipped here and dropped after the walk,
    // which looks each one up once.
    bool stale = false;
    for (auto& ref : rigidbodies_) {
        Rigidbody* found = ref.get();
        if (!found || !found->body_) {
            stale = true;
            continue;
        }
        Rigidbody& rb = *found;
        PhysicsBody& body = *rb.body_;
        CharacterLimbs* limbs = body.isKinematic() ? rb.limbs_.get() : nullptr;
        // Nothing near the character: its limbs may stay where they were.
        if (limbs && !needed(*limbs)) {
            body.setDormant(true);
            continue;
        }
        const Transform& t = rb.object().transform();
        Vec3 position;
        Quat rotation;
        const uint64_t version = t.worldPose(position, rotation);
        if (body.dormant()) {
            body.wake(position, rotation);
        } else {
            // An unchanged version means nobody moved the transform. writeBack() stores the
            // version after its own write, so simulated motion does not look like a move from
            // outside.
            if (version == rb.syncedVersion_) continue;
            // Kinematic: follow the transform. Dynamic: someone moved it; jump there.
            follow(body, position, rotation);
        }
        rb.syncedVersion_ = version;
        // Reach only grows: a limb 0.9 m from the character with a bounding radius of 0.3 m makes
        // it at least 1.2 m.
        if (limbs)
            if (Object* character = limbs->character.get())
                limbs->reach = std::max(limbs->reach,
                                        distance(character->transform().position(), position) + body.boundingRadius());
    }
    if (stale) prune(rigidbodies_);
    for (auto& ref : standalone_) {
        Collider& c = *ref.get();
        uint64_t version = c.object().transform().worldVersion();
        if (version == c.syncedVersion_) continue;
        Vec3 position;
        Quat rotation;
        colliderPose(c, position, rotation);
        follow(*c.body_, position, rotation);
        c.syncedVersion_ = version;
    }
}

void PhysicsSystem::writeBack() {
    if (depthOrderStale_) {
        // Parents first, so a child's write lands on its parent's new place.
        std::stable_sort(rigidbodies_.begin(), rigidbodies_.end(),
                         [](const Ref<Rigidbody>& a, const Ref<Rigidbody>& b) {
                             const Rigidbody* ra = a.get();
                             const Rigidbody* rb = b.get();
                             return (ra ? ra->depth_ : 0) < (rb ? rb->depth_ : 0);
                         });
        depthOrderStale_ = false;
        // dynamic_ copies the order of rigidbodies_, so it must be rebuilt after the sort.
        dynamicStale_ = true;
    }
    for (auto& ref : dynamicBodies()) {
        Rigidbody* rb = ref.get();
        if (!rb || !rb->body_ || rb->body_->isKinematic() || !rb->body_->isAwake()) continue;
        Transform& t = rb->object().transform();
        t.setPositionAndRotation(rb->body_->position(), rb->body_->rotation());
        rb->syncedVersion_ = t.worldVersion();
    }
}

void PhysicsSystem::fixedStep(float dt) {
    if (std::isfinite(dt) && dt > 0) dt_ = dt;
    // Rebuild first so the sync sees current bodies; deliver last, when transforms hold the new
    // poses, since callbacks may read or change them.
    flush();
    syncBeforeStep();
    world_.step(dt);
    writeBack();
    deliver(world_.takeContactEvents());
}

void PhysicsSystem::deliver(const std::vector<ContactEvent>& events) {
    // One side's news goes to the behaviours on its own object, then to those on its rigid body's
    // object when that is a different one, so the same object is not told twice. A controller's
    // news stays on its own object.
    auto tell = [](Collider& self, Collider& other, ContactKind kind) {
        auto notify = [&](Object& o) {
            if (!o.live()) return;
            for (Behaviour* b : o.getComponents<Behaviour>()) {
                if (!b->isActiveAndEnabled()) continue;
                switch (kind) {
                    case ContactKind::TriggerEnter:
                        b->onTriggerEnter(other);
                        break;
                    case ContactKind::TriggerExit:
                        b->onTriggerExit(other);
                        break;
                    case ContactKind::CollisionEnter:
                        b->onCollisionEnter(other);
                        break;
                    case ContactKind::CollisionExit:
                        break;
                }
            }
        };
        notify(self.object());
        if (dynamic_cast<CharacterController*>(&self)) return;
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object()) notify(rb->object());
    };
    for (const ContactEvent& e : events) {
        if (e.kind == ContactKind::CollisionExit) continue;
        // Either side may be gone (destroyed since): then nobody is told.
        Collider* a = Collider::fromUser(e.a.collider);
        Collider* b = Collider::fromUser(e.b.collider);
        if (!a || !b) continue;
        tell(*a, *b, e.kind);
        // The callbacks just run may have destroyed either collider, so both are looked up again.
        a = Collider::fromUser(e.a.collider);
        b = Collider::fromUser(e.b.collider);
        if (a && b) tell(*b, *a, e.kind);
    }
}

std::optional<RaycastHit> PhysicsSystem::hitFrom(const std::optional<QueryHit>& hit) const {
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.collider = Collider::fromUser(hit->collider);
    if (!out.collider) return std::nullopt;
    if (!dynamic_cast<CharacterController*>(out.collider)) out.rigidbody = out.collider->attachedRigidbody();
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask,
                                                 bool includeTriggers) {
    // Queued changes are applied first, so the query sees components changed since the last step.
    flush();
    // Sleeping limbs stand where they were last needed, so those near the ray are moved to their
    // current places first. The work is spared when the mask leaves out kinematic bodies.
    if (mask & PhysicsGroup::Kinematic) wakeAlong(origin, direction, maxDistance);
    QueryFilter filter;
    filter.mask = mask;
    filter.includeTriggers = includeTriggers;
    return hitFrom(world_.raycast(origin, direction, maxDistance, filter));
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    int mask, bool includeTriggers) {
    flush();
    // The sphere's radius widens the search, so limbs it only grazes wake as well; a radius that
    // is not finite adds nothing.
    if (mask & PhysicsGroup::Kinematic)
        wakeAlong(origin, direction, maxDistance, std::isfinite(radius) ? radius : 0.0f);
    QueryFilter filter;
    filter.mask = mask;
    filter.includeTriggers = includeTriggers;
    return hitFrom(world_.sphereCast(origin, radius, direction, maxDistance, filter));
}

}  // namespace engine
