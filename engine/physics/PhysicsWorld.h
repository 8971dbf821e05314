// The physics of one scene: a Bullet dynamics world with +Y up and gravity -9.81 m/s².
// It owns the Bullet world; bodies, characters, joints and vehicles are owned by their
// creators (handles that remove themselves), and may outlive the world safely.
//
// A step advances the world by one internal tick. During the tick the touching pairs are
// compared with the previous tick's; the differences queue up as contact events, which the
// caller takes after the step (takeContactEvents) and delivers to both sides.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsTypes.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class CharacterMotor;
struct CharacterDesc;
class RaycastVehicle;
class PhysicsJoint;
struct HingeJointDesc;
struct ConeTwistJointDesc;

struct BodyResult {
    std::unique_ptr<PhysicsBody> body;
    // Set when the description is refused (see bodyError); `body` is then null.
    std::string error;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; (0, -9.81, 0) by default.
    void setGravity(Vec3 gravity);
    Vec3 gravity() const { return gravity_; }

    // Advances by `dt` seconds as one internal tick (the fixed step). dt <= 0 does nothing.
    void step(float dt);

    // Contact events raised since the last call, in the order they happened.
    std::vector<ContactEvent> takeContactEvents();

    // Refuses descriptions that bodyError rejects, with its message.
    BodyResult createBody(const BodyDesc& desc);

    // Our capsule character controller (see CharacterMotor.h).
    std::unique_ptr<CharacterMotor> createCharacter(const CharacterDesc& desc, std::string* error = nullptr);

    // A raycast vehicle on `chassis` (a dynamic body), Y up, whose wheels stand on anything
    // solid but never on triggers or characters. The kit adds wheels and drives it.
    std::unique_ptr<RaycastVehicle> createRaycastVehicle(PhysicsBody& chassis);

    // Ragdoll joints. Pivots and axes in world space, taken at the bodies' current places.
    std::unique_ptr<PhysicsJoint> createHingeJoint(PhysicsBody& a, PhysicsBody& b, const HingeJointDesc& desc);
    std::unique_ptr<PhysicsJoint> createConeTwistJoint(PhysicsBody& a, PhysicsBody& b, const ConeTwistJointDesc& desc);

    // Closest hit along a ray of `maxDistance` metres; `direction` need not be unit length.
    std::optional<QueryHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const QueryFilter& filter = {}) const;
    // Closest hit of a sphere of `radius` swept from `origin`. Bodies the sphere already
    // overlaps at the origin are not reported.
    std::optional<QueryHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;

    // Changes whenever a body is created or destroyed: what holds on to bodies by id need
    // only look again when it has moved on.
    uint64_t bodyEpoch() const { return bodyEpoch_; }

    // Pairs touching now (after hysteresis), for inspection and tests.
    size_t touchingPairCount() const { return contacts_.pairCount(); }

    // The Bullet world, for kits that need more than this class offers.
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    const btDiscreteDynamicsWorld& bullet() const { return *world_; }

    // Which groups a body of group `group` touches.
    static int maskFor(int group);

private:
    friend class PhysicsBody;
    friend class CharacterMotor;
    friend class RaycastVehicle;
    friend class PhysicsJoint;

    BodyResult createBodyInternal(const BodyDesc& desc, bool character);
    void addToBullet(PhysicsBody& body);
    void removeFromBullet(PhysicsBody& body);
    // Takes the body out of contact tracking, raising its exit events.
    void endContacts(PhysicsBody& body);
    void forget(PhysicsBody& body);
    static void internalTick(btDynamicsWorld* world, float dt);

    Vec3 gravity_{0, -9.81f, 0};
    uint64_t nextId_ = 1;
    uint64_t bodyEpoch_ = 1;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    ContactTracker contacts_;
    // Internal ticks run so far.
    uint64_t ticks_ = 0;
    std::unordered_set<PhysicsBody*> bodies_;
    std::unordered_set<RaycastVehicle*> vehicles_;
    std::unordered_set<PhysicsJoint*> joints_;
};

}  // namespace engine
