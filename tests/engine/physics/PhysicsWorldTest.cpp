// Bodies and queries: kinematic switching, drag, validation of impossible sizes, ray and
// sphere casts with their filters, wheel rays over triggers, joints, and handles that
// outlive their world.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/ShapeValidation.h"
#include "engine/physics/VehicleRaycaster.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Bodies = PhysicsFixture;
using Queries = PhysicsFixture;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(Bodies, KinematicSwitchedToDynamicFallsAndBackHoldsStill) {
    auto body = box({0, 10, 0}, {1, 1, 1}, BodyMotion::Kinematic);
    run(0.5f);
    EXPECT_FLOAT_EQ(body->position().y, 10.0f);

    body->setKinematic(false);
    run(1.0f);
    // Free fall from rest: about g t^2 / 2 = 4.9 m in one second.
    EXPECT_NEAR(body->position().y, 10.0f - 4.9f, 0.3f);
    EXPECT_LT(body->linearVelocity().y, -9.0f);

    body->setKinematic(true);
    float held = body->position().y;
    run(1.0f);
    EXPECT_FLOAT_EQ(body->position().y, held);
    EXPECT_EQ(body->linearVelocity(), Vec3::zero());

    // And the kinematic body pushes what it is moved into.
    auto crate = box({2, 0.5f, 0}, {1, 1, 1}, BodyMotion::Dynamic);
    auto floor = box({0, -0.5f, 0}, {40, 1, 40}, BodyMotion::Static);
    body->teleport({0, 0.5f, 0}, Quat::identity());
    float x = 0;
    run(1.0f, [&] { body->moveKinematic({x += 0.05f, 0.5f, 0}, Quat::identity()); });
    EXPECT_GT(crate->position().x, 2.5f);
}

TEST_F(Bodies, LinearDragSlowsASlidingBody) {
    auto floor = box({0, -0.5f, 0}, {200, 1, 200}, BodyMotion::Static);
    floor->setFriction(0);
    auto plain = box({0, 0.5f, 0}, {1, 1, 1}, BodyMotion::Dynamic);
    auto dragged = box({0, 0.5f, 5}, {1, 1, 1}, BodyMotion::Dynamic);
    for (PhysicsBody* b : {plain.get(), dragged.get()}) {
        b->setFriction(0);
        b->setLinearVelocity({10, 0, 0});
    }
    dragged->setLinearDrag(1.0f);
    run(1.0f);
    EXPECT_NEAR(plain->linearVelocity().x, 10.0f, 0.05f);
    // exp(-drag * t) of the speed is left.
    EXPECT_NEAR(dragged->linearVelocity().x, 10.0f * std::exp(-1.0f), 0.1f);
    EXPECT_LT(dragged->position().x, plain->position().x - 2.0f);
}

TEST_F(Bodies, SettersIgnoreValuesFromBadInput) {
    auto body = box({0, 10, 0}, {1, 1, 1}, BodyMotion::Dynamic);
    body->setMass(-3);
    body->setMass(kNaN);
    body->setLinearDrag(kNaN);
    body->setLinearVelocity({kNaN, 0, 0});
    body->teleport({0, kNaN, 0}, Quat::identity());
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_FLOAT_EQ(body->linearDrag(), 0.0f);
    run(0.2f);
    EXPECT_TRUE(isFinite(body->position()));
    EXPECT_TRUE(isFinite(body->linearVelocity()));
}

struct BadShape {
    Shape shape;
    const char* expect;  // part of the message
};
void PrintTo(const BadShape& c, std::ostream* os) { *os << c.expect; }

class Validation : public PhysicsFixture, public ::testing::WithParamInterface<BadShape> {};

TEST_P(Validation, RefusesImpossibleShapesWithAMessage) {
    EXPECT_NE(shapeError(GetParam().shape).find(GetParam().expect), std::string::npos) << shapeError(GetParam().shape);
    BodyDesc desc;
    desc.shape = GetParam().shape;
    BodyResult result = world.createBody(desc);
    EXPECT_FALSE(result.body);
    EXPECT_NE(result.error.find(GetParam().expect), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Validation,
                         ::testing::Values(BadShape{SphereShape{0}, "sphere radius"},           // zero radius
                                           BadShape{SphereShape{-1}, "sphere radius"},          // negative radius
                                           BadShape{CapsuleShape{kNaN, 2}, "capsule radius"},   // NaN radius
                                           BadShape{CapsuleShape{0.5f, -2}, "capsule height"},  // negative height
                                           BadShape{BoxShape{{1, 0, 1}}, "box size"},           // flat box
                                           BadShape{BoxShape{{1, INFINITY, 1}}, "box size"},    // endless box
                                           BadShape{MeshShape{}, "no mesh"},                    // missing mesh
                                           BadShape{CompoundShape{}, "no children"},            // empty compound
                                           BadShape{CompoundShape{{CompoundChild{SphereShape{-2}, {}, {}}}},
                                                    "child 0"}));

TEST_F(Bodies, RefusesBodiesBulletCannotSimulate) {
    auto mesh = TriangleMesh::create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    ASSERT_TRUE(mesh.mesh);
    BodyDesc dynamicMesh;
    dynamicMesh.shape = MeshShape{mesh.mesh};
    EXPECT_NE(world.createBody(dynamicMesh).error.find("triangle mesh"), std::string::npos);
    BodyDesc dynamicTrigger;
    dynamicTrigger.isTrigger = true;
    EXPECT_NE(world.createBody(dynamicTrigger).error.find("trigger"), std::string::npos);
    BodyDesc massless;
    massless.mass = 0;
    EXPECT_NE(world.createBody(massless).error.find("mass"), std::string::npos);

    EXPECT_NE(TriangleMesh::create({{0, 0, 0}, {1, 0, 0}}, {0, 1}).error.find("multiple of 3"), std::string::npos);
    EXPECT_NE(TriangleMesh::create({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}).error.find("past the"),
              std::string::npos);
    EXPECT_NE(TriangleMesh::create({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}).error.find("degenerate"),
              std::string::npos);
}

TEST_F(Queries, RaysSkipTriggersUnlessAskedAndHonourTheFilter) {
    auto ground = groundMesh(20, &tagA);
    auto trigger = box({0, 2, 0}, {2, 1, 2}, BodyMotion::Static, &tagB, true);
    auto crate = box({0, 5, 0}, {1, 1, 1}, BodyMotion::Kinematic, &tagC);

    // From below the crate, down through the trigger to the ground.
    auto hit = world.raycast({0, 4, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &tagA);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

    QueryFilter triggers;
    triggers.includeTriggers = true;
    hit = world.raycast({0, 4, 0}, {0, -1, 0}, 10, triggers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &tagB);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);

    QueryFilter onlyKinematic;
    onlyKinematic.mask = PhysicsGroup::Kinematic;
    EXPECT_FALSE(world.raycast({0, 4, 0}, {0, -1, 0}, 10, onlyKinematic));
    EXPECT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 10, onlyKinematic));

    QueryFilter notCrate;
    notCrate.ignore = crate.get();
    hit = world.raycast({0, 10, 0}, {0, -1, 0}, 20, notCrate);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, &tagA);

    // A sphere of radius 0.5 swept down stops with its centre 0.5 above the ground.
    auto sphereHit = world.sphereCast({3, 4, 3}, 0.5f, {0, -1, 0}, 10);
    ASSERT_TRUE(sphereHit);
    EXPECT_EQ(sphereHit->user, &tagA);
    EXPECT_NEAR(sphereHit->distance, 3.5f, 0.02f);
    // Not a crash, not a hit: casts from bad input.
    EXPECT_FALSE(world.raycast({kNaN, 0, 0}, {0, -1, 0}, 10));
    EXPECT_FALSE(world.sphereCast({0, 4, 0}, -1, {0, -1, 0}, 10));
    EXPECT_FALSE(world.raycast({0, 4, 0}, {0, 0, 0}, 10));
}

TEST_F(Queries, WheelsStandOnTheRoadUnderATrigger) {
    auto road = groundMesh(50, &tagA);
    auto trigger = box({0, 0.5f, 0}, {20, 1, 20}, BodyMotion::Static, &tagB, true);
    const uint64_t tick = 0;
    VehicleRaycaster raycaster(world.bullet(), nullptr, tick);
    btVehicleRaycaster::btVehicleRaycasterResult result;
    ASSERT_TRUE(raycaster.castRay(btVector3(0, 2, 0), btVector3(0, -2, 0), result));
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 0.0f, 1e-3f);

    // A car parked across the trigger keeps its ride height.
    BodyDesc chassisDesc;
    chassisDesc.shape = BoxShape{{1.8f, 0.6f, 4.0f}};
    chassisDesc.mass = 1200;
    chassisDesc.position = {0, 1.0f, 0};
    auto chassis = make(chassisDesc);
    auto car = world.createRaycastVehicle(*chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionDamping = 4;
    tuning.m_suspensionCompression = 3;
    tuning.m_maxSuspensionForce = 20000;
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.5f, 1.5f})
            car->bullet().addWheel(btVector3(x, -0.2f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.4f, 0.35f,
                                   tuning, z > 0);
    run(3.0f);
    EXPECT_GT(chassis->position().y, 0.7f);
    for (int i = 0; i < car->bullet().getNumWheels(); ++i)
        EXPECT_TRUE(car->bullet().getWheelInfo(i).m_raycastInfo.m_isInContact) << "wheel " << i;
    EXPECT_NEAR(car->forwardSpeedKmh(), 0.0f, 0.5f);

    // Parked a long while, and through a kinematic switch (a garage), it never falls asleep:
    // a sleeping chassis would ignore the engine.
    chassis->setKinematic(true);
    chassis->setKinematic(false);
    run(4.0f);
    EXPECT_TRUE(chassis->isAwake());
    run(2.0f, [&] {
        for (int w = 0; w < 2; ++w) car->bullet().applyEngineForce(3000, w);
    });
    EXPECT_GT(car->forwardSpeedKmh(), 5.0f);
}

// The wheel rays look for ground among the bodies near the car, once a tick; a replayed race
// stays the same only if what they find is what Bullet's own ray test finds, to the bit,
// including which of two boxes that meet under a wheel it stands on.
TEST_F(Queries, WheelRaysFindWhatTheWorldsRayTestFinds) {
    std::vector<std::unique_ptr<PhysicsBody>> scene;
    // Road slabs meeting edge to edge, one laid twice (only the order of the tests tells which
    // of the two a wheel stands on), one a few millimetres proud, one turned a little, and a
    // crate and a trigger on them.
    for (int i = 0; i < 4; ++i)
        scene.push_back(box({static_cast<float>(i) * 4.0f, -0.5f, 0}, {4, 1, 4}, BodyMotion::Static));
    scene.push_back(box({4.0f, -0.5f, 0}, {4, 1, 4}, BodyMotion::Static));
    scene.push_back(box({0, -0.495f, 4.0f}, {4, 1, 4}, BodyMotion::Static));
    BodyDesc turned;
    turned.shape = BoxShape{{4, 1, 4}};
    turned.position = {4.0f, -0.52f, 4.0f};
    turned.rotation = Quat::angleAxis(3.0f, {1, 0, 0.3f});
    scene.push_back(make(turned));
    scene.push_back(box({8.0f, 0.3f, 4.0f}, {1, 0.6f, 1}, BodyMotion::Dynamic));
    scene.push_back(box({2.0f, 0.5f, 2.0f}, {2, 1, 2}, BodyMotion::Static, nullptr, true));
    auto chassis = box({0, 5, 0}, {1.8f, 0.6f, 4}, BodyMotion::Dynamic);
    run(0.1f);

    uint64_t tick = 0;
    VehicleRaycaster raycaster(world.bullet(), &chassis->bullet(), tick);
    QueryRules rules;
    rules.mask = VehicleRaycaster::kDefaultMask;
    rules.ignore = &chassis->bullet();
    int hits = 0;
    // Each tick a car's four wheels, over the seams and edges, tilted as a car rolls; the
    // last ones far from the chassis, so that the raycaster gathers again within a tick.
    for (int car = 0; car < 120; ++car, ++tick) {
        const float x = -1.0f + 0.1f * static_cast<float>(car), z = -1.2f + 0.05f * static_cast<float>(car % 60);
        const btVector3 down(0.01f * static_cast<float>(car % 7 - 3), -1, 0.004f * static_cast<float>(car % 5 - 2));
        for (btVector3 wheel : {btVector3(-0.8f, 0, -1.5f), btVector3(0.8f, 0, -1.5f), btVector3(-0.8f, 0, 1.5f),
                                btVector3(0.8f, 0, 1.5f), btVector3(6.0f, 0, 4.0f)}) {
            const btVector3 from = btVector3(x, 0.47f, z) + wheel, to = from + down.normalized() * 0.59f;
            btVehicleRaycaster::btVehicleRaycasterResult got;
            const void* ground = raycaster.castRay(from, to, got);
            FilteredRayCallback want(from, to, rules);
            world.bullet().rayTest(from, to, want);
            ASSERT_EQ(ground, want.hasHit() ? want.m_collisionObject : nullptr) << "car " << car;
            if (!ground) continue;
            ++hits;
            EXPECT_EQ(got.m_distFraction, want.m_closestHitFraction) << "car " << car;
            const btVector3 normal = want.m_hitNormalWorld.normalized();
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(got.m_hitPointInWorld[i], want.m_hitPointWorld[i]) << "car " << car;
                EXPECT_EQ(got.m_hitNormalInWorld[i], normal[i]) << "car " << car;
            }
        }
    }
    EXPECT_GT(hits, 300);
}

TEST_F(Bodies, JointHoldsAReleasedLimbToItsParent) {
    auto torso = box({0, 2, 0}, {0.4f, 0.6f, 0.3f}, BodyMotion::Kinematic);
    BodyDesc armDesc;
    armDesc.shape = CapsuleShape{0.05f, 0.6f};
    armDesc.position = {0, 1.4f, 0};
    auto arm = make(armDesc);
    arm->setKinematic(true);
    ConeTwistJointDesc shoulder;
    shoulder.pivot = {0, 1.7f, 0};
    shoulder.twistAxis = {0, -1, 0};
    shoulder.swing1Degrees = shoulder.swing2Degrees = 90;
    auto joint = world.createConeTwistJoint(*torso, *arm, shoulder);
    // Both held: the solver has nothing to do.
    EXPECT_FALSE(joint->active());
    arm->setKinematic(false);
    EXPECT_TRUE(joint->active());
    arm->setLinearVelocity({3, 0, 0});
    run(2.0f);
    // The arm swings but hangs from the shoulder: its centre stays 0.3 m from the pivot.
    EXPECT_NEAR(distance(arm->position(), shoulder.pivot), 0.3f, 0.05f);
    torso.reset();  // destroying a jointed body stops the joint, nothing dangles
    EXPECT_FALSE(joint->active());
    run(0.5f);
    EXPECT_LT(arm->position().y, 1.0f);
}

TEST(PhysicsLifetime, HandlesMayOutliveTheirWorld) {
    auto world = std::make_unique<PhysicsWorld>();
    auto a = world->createBody(BodyDesc{}).body;
    BodyDesc second;
    second.position = {0, 1, 0};
    auto b = world->createBody(second).body;
    auto joint = world->createHingeJoint(*a, *b, HingeJointDesc{{0, 0.5f, 0}});
    auto car = world->createRaycastVehicle(*a);
    world->step(0.02f);
    world.reset();
    a->setKinematic(true);
    a->setEnabled(false);
    joint.reset();
    car.reset();
    a.reset();
    b.reset();
}

}  // namespace
}  // namespace physics_test
