// The physics components in a running scene, stepped by the real frame loop: events
// reach the behaviours of both sides (and of a compound's rigid body), bodies drive and
// follow transforms, kinematic switches, character controllers, and content checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/SceneFixture.h"

namespace physics_test {
namespace {

using namespace engine;

// Records each hook it gets as "enter <other object>", "exit ...", "hit ...".
class Journal : public Behaviour {
public:
    // Logs the object that holds the other collider, which for a compound is the child and not the
    // object with the rigid body. Tests compare the whole log, so a repeated or extra event fails
    // them as surely as a missing one.
    void onTriggerEnter(Collider& other) override { log.push_back("enter " + other.object().name()); }
    void onTriggerExit(Collider& other) override { log.push_back("exit " + other.object().name()); }
    void onCollisionEnter(Collider& other) override { log.push_back("hit " + other.object().name()); }
    std::vector<std::string> log;
};

// Builds small scenes from objects and components and advances them frame by frame with a step of
// 0.02 s.
class Components : public ::testing::Test, public testing_support::SceneFixture {
protected:
    Components() : SceneFixture(0.02f) {}

    // The box is 1 m thick and centred at -0.5, so its top is at y = 0 and resting heights can be
    // read directly.
    Object& floor() {
        Object& o = create("Floor");
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().setSize({40, 1, 40});
        return o;
    }
    // Has a Rigidbody, so it falls unless gravity is off or it is made kinematic. At rest on the
    // floor its centre is one radius up, 0.25 by default.
    Object& ball(const char* name, Vec3 at, float radius = 0.25f) {
        Object& o = create(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().setRadius(radius);
        o.addComponent<Rigidbody>();
        return o;
    }
};

using Log = std::vector<std::string>;

TEST_F(Components, TriggerTellsBothSidesOncePerPassage) {
    Object& gate = create("Gate");
    gate.transform().setPosition({0, 1, 0});
    auto& box = gate.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    box.setIsTrigger(true);
    auto& gateLog = gate.addComponent<Journal>();
    Object& thrown = ball("Ball", {-4, 1, 0});
    auto& ballLog = thrown.addComponent<Journal>();
    // Gravity goes before the first frame, so the ball stays level with the gate.
    PhysicsSystem::find(&scene())->world().setGravity({0, 0, 0});
    frames(1);
    // Covers 12 m in 1.5 s, from x = -4 to about 8, passing right through a gate that spans -1 to
    // 1.
    thrown.getComponent<Rigidbody>()->setVelocity({8, 0, 0});
    run(1.5);
    EXPECT_EQ(gateLog.log, (Log{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog.log, (Log{"enter Gate", "exit Gate"}));
    EXPECT_GT(thrown.transform().position().x, 4.0f);
}

// The Car object holds the rigid body but no collider; its shape is made of the boxes on its two
// children. An event must therefore reach both the child that was touched and the Car.
TEST_F(Components, CompoundEventsReachTheColliderAndTheRigidBody) {
    floor();
    Object& car = create("Car");
    car.transform().setPosition({0, 2, 0});
    car.addComponent<Rigidbody>().setMass(100);
    auto& carLog = car.addComponent<Journal>();
    Object& body = create("Body", &car);
    body.setTag("Player");
    body.addComponent<BoxCollider>().setSize({2, 0.5f, 4});
    auto& bodyLog = body.addComponent<Journal>();
    Object& roof = create("Roof", &car);
    // The roof spans 0.3 to 0.9 above the car's origin and the lower box -0.25 to 0.25, so only
    // the lower box can touch the floor.
    roof.transform().setLocalPosition({0, 0.6f, 0});
    roof.addComponent<BoxCollider>().setSize({1.5f, 0.6f, 2});
    auto& floorLog = scene().findByName("Floor")->addComponent<Journal>();
    run(2.0);
    // The lower box lands on the floor: it, its rigid body's object and the floor are told.
    EXPECT_EQ(bodyLog.log, (Log{"hit Floor"}));
    EXPECT_EQ(carLog.log, (Log{"hit Floor"}));
    // The floor is told of the child that touched it, Body, rather than of Car.
    EXPECT_EQ(floorLog.log, (Log{"hit Body"}));
    // Children follow the body the rigid body drives: it rests on its lower box.
    EXPECT_NEAR(car.transform().position().y, 0.25f, 0.05f);
    // The car rests at 0.25, and the roof's local offset of 0.6 puts it at 0.85.
    EXPECT_NEAR(roof.transform().position().y, 0.85f, 0.05f);
}

TEST_F(Components, BodiesDriveAndFollowTheirTransforms) {
    floor();
    Object& dropped = ball("Dropped", {0, 3, 0});
    Object& held = ball("Held", {5, 3, 0});
    // A kinematic body ignores gravity, so this ball should still be at y = 3 after the run while
    // the other one lands.
    held.getComponent<Rigidbody>()->setIsKinematic(true);
    run(1.5);
    EXPECT_NEAR(dropped.transform().position().y, 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(held.transform().position().y, 3.0f);

    // Moved from outside: the dynamic body is teleported, the kinematic one follows.
    dropped.transform().setPosition({10, 2, 0});
    held.transform().setPosition({5, 6, 0});
    // Gives the bodies one frame to take over the new transforms before the ray is cast.
    frames(1);
    PhysicsSystem& physics = *PhysicsSystem::find(&scene());
    // Looks for the held ball in the physics world rather than trusting its transform. With its
    // centre at 6 and a radius of 0.25, a ray from above must meet it at 6.25.
    auto hit = physics.raycast({5, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &held);
    EXPECT_NEAR(hit->point.y, 6.25f, 0.01f);
    EXPECT_EQ(hit->rigidbody, held.getComponent<Rigidbody>());
    // 3 m in one step is a jump, not a 150 m/s swing that would fling its neighbours.
    EXPECT_LT(length(held.getComponent<Rigidbody>()->body()->linearVelocity()), 1.0f);
    run(1.0);
    EXPECT_NEAR(dropped.transform().position().x, 10.0f, 0.05f);
    EXPECT_NEAR(dropped.transform().position().y, 0.25f, 0.03f);

    // Switched to dynamic, the held ball falls; a switch undone in the same frame is nothing.
    Rigidbody& rb = *held.getComponent<Rigidbody>();
    // With no frame between the two calls the ball ends kinematic as it began, so it must not drop
    // at all in the run that follows.
    rb.setIsKinematic(false);
    rb.setIsKinematic(true);
    run(0.5);
    EXPECT_FLOAT_EQ(held.transform().position().y, 6.0f);
    // Checked before the body is used on the next line, and proof that the undone switch did not
    // lose it.
    ASSERT_TRUE(held.getComponent<Rigidbody>()->body());
    EXPECT_TRUE(rb.body()->isKinematic());
    rb.setIsKinematic(false);
    // Falling from 6 to 0.25 takes a little over 1 s, which leaves time to settle.
    run(2.0);
    EXPECT_NEAR(held.transform().position().y, 0.25f, 0.03f);
}

// Disabling a collider is tested from both sides: a body inside a trigger leaves it, and a floor
// stops holding things up.
TEST_F(Components, DisabledColliderLeavesTheTriggerAndLetsBodiesThrough) {
    Object& zone = create("Zone");
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({4, 4, 4});
    box.setIsTrigger(true);
    auto& zoneLog = zone.addComponent<Journal>();
    Object& limb = create("Limb");
    // Sits at the origin like the zone, so it is inside from the start and the enter needs no
    // movement.
    limb.addComponent<BoxCollider>();
    limb.addComponent<Rigidbody>().setIsKinematic(true);
    frames(2);
    EXPECT_EQ(zoneLog.log, (Log{"enter Limb"}));
    limb.getComponent<BoxCollider>()->setEnabled(false);
    frames(2);
    EXPECT_EQ(zoneLog.log, (Log{"enter Limb", "exit Limb"}));

    Object& ground = floor();
    ground.getComponent<BoxCollider>()->setEnabled(false);
    // Placed at x = 8, clear of the zone, which reaches only 2 m from the origin.
    Object& falling = ball("Falling", {8, 1, 0});
    run(1.0);
    // The ball starts 1 m above the floor and would rest at 0.25 if the disabled collider still
    // held it.
    EXPECT_LT(falling.transform().position().y, -1.0f);
}

// The wall's near face is at x = 2.5, so a walker of radius 0.4 stops at 2.1. The zone spans x 1
// to 2, and the stopped walker still overlaps it, which is why only the enter is logged until the
// controller is disabled.
TEST_F(Components, CharacterControllerWalksCollidesAndCanBeSwitchedOff) {
    floor();
    Object& wall = create("Wall");
    wall.transform().setPosition({3, 1.5f, 0});
    wall.addComponent<BoxCollider>().setSize({1, 3, 10});
    Object& zone = create("Zone");
    zone.transform().setPosition({1.5f, 1, 0});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({1, 2, 2});
    box.setIsTrigger(true);
    auto& zoneLog = zone.addComponent<Journal>();

    Object& walker = create("Walker");
    walker.transform().setPosition({0, 0.01f, 0});
    auto& controller = walker.addComponent<CharacterController>();
    controller.setRadius(0.4f);
    controller.setHeight(1.8f);
    // Half the height, which puts the object's origin at the walker's feet, so a y near 0 means
    // standing on the floor.
    controller.setCenter({0, 0.9f, 0});
    // Asks for 100 moves of 0.06 m, 6 m in all, so the walker is pushing against the wall long
    // before the loop ends.
    for (int i = 0; i < 100; ++i) {
        controller.move({3, 0, 0}, 0.02f);
        frames(1);
    }
    // Stopped by the wall's face at x = 2.5, its feet on the floor.
    EXPECT_NEAR(walker.transform().position().x, 2.1f, 0.02f);
    EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.02f);
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_EQ(zoneLog.log, (Log{"enter Walker"}));

    controller.setEnabled(false);
    // The exit is expected in the log after this one frame.
    frames(1);
    EXPECT_EQ(zoneLog.log, (Log{"enter Walker", "exit Walker"}));
    Vec3 before = walker.transform().position();
    // A disabled controller must report no hits and, as checked next, leave the transform exactly
    // where it was.
    EXPECT_EQ(controller.move({-3, 0, 0}, 0.02f), CharacterHit::None);
    EXPECT_EQ(walker.transform().position(), before);
}

TEST_F(Components, MeshColliderFromInlineTrianglesOrAssetName) {
    Object& ramp = create("Ramp");
    auto& mesh = ramp.addComponent<MeshCollider>();
    mesh.setVertices({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}});
    // Two triangles that split the square along the diagonal from corner 0 to corner 2, both wound
    // to face up.
    mesh.setTriangles({0, 2, 1, 0, 3, 2});
    Object& box = create("Crate");
    box.transform().setPosition({20, 0, 0});
    box.transform().setLocalScale({4, 2, 4});
    box.addComponent<MeshCollider>().setMesh({"box"});
    frames(1);
    PhysicsSystem& physics = *PhysicsSystem::find(&scene());
    // x = 1, z = 1 lies right on that shared diagonal, so this also shows that a ray does not slip
    // between the triangles.
    auto ground = physics.raycast({1, 5, 1}, {0, -1, 0}, 10);
    ASSERT_TRUE(ground);
    EXPECT_EQ(&ground->collider->object(), &ramp);
    // The 1 m "box" primitive scaled to 4 x 2 x 4: its top is 1 m up.
    auto top = physics.raycast({20, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 1.0f, 1e-3f);
}

// Direction 0 lays the capsule along X and 2 along Z. A height of 2 reaches 1 m from the centre,
// so a ray at 0.9 hits along the axis, while across it the radius of 0.2 leaves a clear miss.
TEST_F(Components, CapsuleLiesAlongItsDirection) {
    Object& bar = create("Bar");
    auto& capsule = bar.addComponent<CapsuleCollider>();
    capsule.setRadius(0.2f);
    capsule.setHeight(2.0f);
    capsule.setDirection(0);
    PhysicsSystem& physics = PhysicsSystem::of(scene());
    // Along X it reaches x = 0.9 but not z = 0.9.
    EXPECT_TRUE(physics.raycast({0.9f, 5, 0}, {0, -1, 0}, 10));
    EXPECT_FALSE(physics.raycast({0, 5, 0.9f}, {0, -1, 0}, 10));
    // No frame runs after this change, so the next rays show that queries pick up the new shape at
    // once.
    capsule.setDirection(2);
    EXPECT_FALSE(physics.raycast({0.9f, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(physics.raycast({0, 5, 0.9f}, {0, -1, 0}, 10));
}

// The pointer is relative to the component: "/radius" blames one field, and an empty one blames
// the component as a whole.
struct BadData {
    const char* json;
    const char* pointer;  // where the problem is reported
};
void PrintTo(const BadData& c, std::ostream* os) { *os << c.json; }

class ContentChecks : public ::testing::TestWithParam<BadData> {};

// As the loader checks a component: each field's own check (types and ranges), then the
// class's check of the whole.
TEST_P(ContentChecks, ImpossibleSizesAreContentErrors) {
    // The types must be registered before the lookup by name below.
    registerEngineTypes();
    Json j = Json::parse(GetParam().json);
    const ClassInfo* type = Registry::instance().find(j["type"].get<std::string>());
    ASSERT_TRUE(type);
    std::vector<Problem> problems;
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = type->field(key);
        // Keys that are not fields of the type are passed over here.
        if (!f) continue;
        FieldCheck field;
        field.pointer = "/objects/0/components/0/" + key;
        field.problems = &problems;
        f->check(value, field);
    }
    FieldCheck check;
    check.pointer = "/objects/0/components/0";
    check.problems = &problems;
    // The whole is checked only when each field passed on its own, so one mistake is not reported
    // twice. A type need not have such a check.
    if (problems.empty() && type->validate) type->validate(j, check);
    // Exactly one problem, so a second complaint about the same data fails too. It is fatal
    // because the next line reads the first entry.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].pointer, std::string("/objects/0/components/0") + GetParam().pointer);
}

// The triangle case uses index 3 with only vertices 0 to 2, which cannot be judged from the
// triangle list alone. The sizes 1e38 and 3.4e38 still fit in a float, but their squares do not.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContentChecks,
    ::testing::Values(BadData{R"({"type":"SphereCollider","radius":0})", "/radius"},
                      BadData{R"({"type":"CapsuleCollider","radius":0.5,"height":-2})", "/height"},
                      BadData{R"({"type":"CapsuleCollider","direction":3})", "/direction"},
                      BadData{R"({"type":"BoxCollider","size":[1,0,1]})", "/size"},
                      BadData{R"({"type":"Rigidbody","mass":-70})", "/mass"},
                      BadData{R"({"type":"Rigidbody","velocity":[0,1e38,0]})", "/velocity"},
                      BadData{R"({"type":"SphereCollider","radius":3.4e38})", "/radius"},
                      BadData{R"({"type":"CharacterController","slopeLimit":120})", "/slopeLimit"},
                      BadData{R"({"type":"MeshCollider","vertices":[[0,0,0],[1,0,0],[0,0,1]],"triangles":[0,1,3]})",
                              "/triangles"},
                      BadData{R"({"type":"MeshCollider"})", ""}));

// Uses the registry's field access by name, as a console would, and reads the results back as
// JSON. The fixture is a local here because this is a plain TEST.
TEST(PhysicsConsole, FieldsReadAndWriteThroughTheRegistry) {
    registerEngineTypes();
    testing_support::SceneFixture fixture(0.02f);
    Object& o = fixture.create("Crate");
    o.transform().setPosition({0, 5, 0});
    o.addComponent<BoxCollider>();
    auto& rb = o.addComponent<Rigidbody>();
    fixture.frames(1);
    const ClassInfo* info = Registry::instance().find("Rigidbody");
    ASSERT_TRUE(info);
    info->field("velocity")->assign(rb, Json::array({2, 0, 0}), RefResolver::none());
    info->field("drag")->assign(rb, 0.5, RefResolver::none());
    fixture.frames(5);
    Json read = info->readAll(rb);
    // Five steps of 0.02 s at a drag of 0.5 take only about 5% off the 2 m/s, so a value above 1.5
    // shows that the write reached the body. The negative y speed shows that gravity acts on it as
    // well.
    EXPECT_GT(read["velocity"][0].get<float>(), 1.5f);
    EXPECT_LT(read["velocity"][1].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(read["drag"].get<float>(), 0.5f);
    EXPECT_EQ(read["isKinematic"], false);
    // A bad value from the console is ignored, not passed to Bullet.
    info->field("mass")->assign(rb, -1, RefResolver::none());
    // The mass was never set in this test, so 1.0 is the default, and it must survive the rejected
    // write.
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
}

}  // namespace
}  // namespace physics_test
