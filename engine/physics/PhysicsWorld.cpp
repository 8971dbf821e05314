#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/ShapeValidation.h"

namespace engine {
namespace {

// Group and mask test both ways, plus: bodies sharing a non-zero owner never pair.
struct OwnerFilter : btOverlapFilterCallback {
    explicit OwnerFilter(int tag) : tag(tag) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() == tag && b->getUserIndex() == tag && a->getUserIndex2() != 0 &&
            a->getUserIndex2() == b->getUserIndex2())
            return false;
        return true;
    }

    int tag;
};

QueryHit makeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float distance,
                 int child) {
    QueryHit hit;
    hit.point = fromBullet(point);
    hit.normal = normalize(fromBullet(normal));
    hit.distance = distance;
    hit.body = PhysicsBody::from(object);
    if (hit.body) {
        hit.child = hit.body->childCount() > 0 ? child : -1;
        hit.user = hit.body->user();
        void* childUser = hit.body->childUser(hit.child);
        hit.collider = childUser ? childUser : hit.user;
    }
    return hit;
}

// Where the segment from `from` to `to` enters the box [lo, hi], as a fraction of its length
// (0 when it starts inside), or a negative value when it misses it (a slab test).
float segmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        if (std::fabs(d) < 1e-12f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return -1;
            continue;
        }
        float t0 = (lo[i] - from[i]) / d, t1 = (hi[i] - from[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1;
    }
    return enter;
}

bool validCast(Vec3 origin, Vec3 direction, float maxDistance) {
    return isFinite(origin) && isFinite(direction) && std::isfinite(maxDistance) && maxDistance > 0 &&
           length(direction) > 1e-9f;
}

}  // namespace

int PhysicsWorld::maskFor(int group) {
    using namespace PhysicsGroup;
    switch (group) {
        case Static:
            return Dynamic;
        case Dynamic:
            return All;
        case Kinematic:
            return Dynamic | Trigger;
        case Trigger:
            return Dynamic | Kinematic | Character;
        case Character:
            return Dynamic | Trigger;
        default:
            return 0;
    }
}

namespace {

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms each, some
// 4.5 MB allocated and written for every world, every scene load. Driving each of our
// scenes for 15 s touches at most a handful of manifolds at once (raycast wheels make
// none); past the pools Bullet takes memory from the heap as usual.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<OwnerFilter>(PhysicsBody::kBulletTag)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(toBullet(gravity_));
    world_->setInternalTickCallback(&PhysicsWorld::internalTick, this);
    // Static geometry is only re-bounded when it is moved (teleport), not on every step.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Handles may outlive the world: cut them loose so their destructors touch nothing here.
    for (RaycastVehicle* vehicle : vehicles_) {
        world_->removeAction(vehicle->vehicle_.get());
        vehicle->world_ = nullptr;
    }
    for (PhysicsJoint* joint : joints_) {
        if (joint->added_) world_->removeConstraint(joint->constraint_.get());
        joint->added_ = false;
        joint->world_ = nullptr;
    }
    for (PhysicsBody* body : bodies_) {
        if (body->inWorld()) world_->removeRigidBody(body->body_.get());
        body->world_ = nullptr;
    }
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    if (!isFinite(gravity)) return;
    gravity_ = gravity;
    world_->setGravity(toBullet(gravity));
}

void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    // Exactly one internal tick of dt (the accumulator returns to zero every call).
    world_->stepSimulation(dt, 1, dt);
}

void PhysicsWorld::internalTick(btDynamicsWorld* world, float) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    ++self->ticks_;
    self->contacts_.update(*self->dispatcher_);
}

std::vector<ContactEvent> PhysicsWorld::takeContactEvents() { return contacts_.take(); }

BodyResult PhysicsWorld::createBody(const BodyDesc& desc) { return createBodyInternal(desc, false); }

BodyResult PhysicsWorld::createBodyInternal(const BodyDesc& desc, bool character) {
    if (auto error = bodyError(desc); !error.empty()) return {nullptr, std::move(error)};
    std::unique_ptr<PhysicsBody> body(new PhysicsBody);
    BuiltShape shape = buildShape(desc.shape);
    body->world_ = this;
    body->id_ = nextId_++;
    ++bodyEpoch_;
    body->motion_ = desc.motion;
    body->trigger_ = desc.isTrigger;
    body->character_ = character;
    body->mesh_ = std::holds_alternative<MeshShape>(desc.shape);
    body->mass_ = std::isfinite(desc.mass) && desc.mass > 0 ? desc.mass : 1.0f;
    body->linearDrag_ = desc.linearDrag;
    body->angularDrag_ = desc.angularDrag;
    body->user_ = desc.user;
    body->owner_ = desc.owner;
    body->childUsers_ = std::move(shape.childUsers);
    body->shapes_ = std::move(shape.owned);
    body->meshKeep_ = std::move(shape.mesh);

    btTransform place = toBullet(desc.position, desc.rotation);
    body->motionState_ = std::make_unique<btDefaultMotionState>(place);
    btRigidBody::btRigidBodyConstructionInfo info(0, body->motionState_.get(), shape.root);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = 1.0f - std::exp(-desc.linearDrag);
    info.m_angularDamping = 1.0f - std::exp(-desc.angularDrag);
    body->body_ = std::make_unique<btRigidBody>(info);
    body->body_->setUserPointer(body.get());
    body->body_->setUserIndex(PhysicsBody::kBulletTag);
    body->body_->setUserIndex2(static_cast<int>(desc.owner));
    if (desc.continuous) body->setContinuous(true);
    body->applyMotionFlags();
    addToBullet(*body);
    bodies_.insert(body.get());
    return {std::move(body), {}};
}

void PhysicsWorld::addToBullet(PhysicsBody& body) {
    world_->addRigidBody(body.body_.get(), body.group_, maskFor(body.group_));
}

void PhysicsWorld::removeFromBullet(PhysicsBody& body) { world_->removeRigidBody(body.body_.get()); }

void PhysicsWorld::endContacts(PhysicsBody& body) { contacts_.removeBody(body); }

void PhysicsWorld::forget(PhysicsBody& body) {
    for (RaycastVehicle* vehicle : std::vector<RaycastVehicle*>(vehicles_.begin(), vehicles_.end()))
        if (vehicle->chassis_ == &body) vehicle->detach();
    if (body.inWorld()) {
        endContacts(body);
        removeFromBullet(body);
    }
    bodies_.erase(&body);
    ++bodyEpoch_;
    body.world_ = nullptr;
}

std::unique_ptr<RaycastVehicle> PhysicsWorld::createRaycastVehicle(PhysicsBody& chassis) {
    std::unique_ptr<RaycastVehicle> vehicle(new RaycastVehicle(*this, chassis));
    vehicles_.insert(vehicle.get());
    return vehicle;
}

std::unique_ptr<PhysicsJoint> PhysicsWorld::createHingeJoint(PhysicsBody& a, PhysicsBody& b,
                                                             const HingeJointDesc& desc) {
    std::unique_ptr<PhysicsJoint> joint(new PhysicsJoint(*this, a, b, desc));
    joints_.insert(joint.get());
    joint->refresh();
    return joint;
}

std::unique_ptr<PhysicsJoint> PhysicsWorld::createConeTwistJoint(PhysicsBody& a, PhysicsBody& b,
                                                                 const ConeTwistJointDesc& desc) {
    std::unique_ptr<PhysicsJoint> joint(new PhysicsJoint(*this, a, b, desc));
    joints_.insert(joint.get());
    joint->refresh();
    return joint;
}

std::optional<QueryHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              const QueryFilter& filter) const {
    if (!validCast(origin, direction, maxDistance)) return std::nullopt;
    btVector3 from = toBullet(origin), to = toBullet(origin + normalize(direction) * maxDistance);
    FilteredRayCallback callback(from, to, QueryRules::from(filter));
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    return makeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                   callback.m_closestHitFraction * maxDistance, callback.child);
}

std::optional<QueryHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
    if (!validCast(origin, direction, maxDistance) || !std::isfinite(radius) || radius <= 0) return std::nullopt;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBullet(origin));
    btTransform to(btQuaternion::getIdentity(), toBullet(origin + normalize(direction) * maxDistance));
    FilteredConvexCallback callback(from.getOrigin(), to.getOrigin(), QueryRules::from(filter), true);
    if (callback.rules.mask & (PhysicsGroup::Static | PhysicsGroup::Trigger)) {
        world_->convexSweepTest(&sphere, from, to, callback);
    } else {
        // Only moving bodies wanted (a car watching for the cars ahead): rather than walk the
        // broadphase along the whole sweep, past every static box of the scene, try the moving
        // bodies whose bounds the swept sphere meets, nearest first. Each is tested as the
        // sweep would test it, and only a hit nearer than the best so far counts, so a body
        // whose bounds start beyond the best hit is not tested at all. The bounds are the
        // broadphase tree's own (a body's box, a little fatter), grown by the sphere.
        struct Candidate {
            float enter;
            btRigidBody* body;
        };
        std::vector<Candidate> candidates;
        const btVector3 grow(radius, radius, radius);
        for (int i = 0, n = world_->getNonStaticRigidBodies().size(); i < n; ++i) {
            btRigidBody* body = world_->getNonStaticRigidBodies()[i];
            auto* proxy = static_cast<btDbvtProxy*>(body->getBroadphaseHandle());
            if (!proxy || !proxy->leaf || !callback.needsCollision(proxy)) continue;
            const btDbvtVolume& bounds = proxy->leaf->volume;
            const float enter =
                segmentEntersBox(from.getOrigin(), to.getOrigin(), bounds.Mins() - grow, bounds.Maxs() + grow);
            if (enter >= 0) candidates.push_back({enter, body});
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.enter < b.enter; });
        // Half a metre of slack for a body that has moved a little past its bounds since the step.
        const float slack = 0.5f / maxDistance;
        for (const Candidate& c : candidates) {
            if (c.enter - slack >= callback.m_closestHitFraction) break;
            btCollisionWorld::objectQuerySingle(&sphere, from, to, c.body, c.body->getCollisionShape(),
                                                c.body->getWorldTransform(), callback, 0);
        }
    }
    if (!callback.hasHit()) return std::nullopt;
    return makeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                   callback.m_closestHitFraction * maxDistance, callback.child);
}

}  // namespace engine
