// Trigger and collision events: once per passage or new contact, each side named, exits
// when a body is removed or disabled, and no flicker for bodies at rest.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/CharacterMotor.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ContactEvents = PhysicsFixture;

// How the body that passes through the trigger is moved.
enum class Mover { Dynamic, Kinematic, Character };

struct PassCase {
    Mover mover;
    const char* name;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// Runs the same crossing for each kind of mover, as they reach the trigger by different routes but
// must yield the same events.
class TriggerPassage : public PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassage, EntersAndExitsOnceEach) {
    // Without gravity the movers stay at y = 1 and cross the trigger level.
    world.setGravity({0, 0, 0});
    // Spans x -1 to 1. At 5 m/s from x = -5, a ball of radius 0.3 touches it after about 0.74 s
    // and leaves after about 1.26 s, well within the 2 s run.
    auto trigger = box({0, 1, 0}, {2, 2, 2}, BodyMotion::Static, &tagA, true);
    std::unique_ptr<PhysicsBody> body;
    std::unique_ptr<CharacterMotor> character;
    Vec3 start{-5, 1, 0};
    const float speed = 5.0f;
    switch (GetParam().mover) {
        // Given its speed once and left to coast; the other two movers are driven again at each
        // step below.
        case Mover::Dynamic: {
            BodyDesc desc;
            desc.shape = SphereShape{0.3f};
            desc.position = start;
            desc.user = &tagB;
            body = make(desc);
            body->setLinearVelocity({speed, 0, 0});
            break;
        }
        case Mover::Kinematic:
            body = box(start, {0.5f, 0.5f, 0.5f}, BodyMotion::Kinematic, &tagB);
            break;
        case Mover::Character: {
            CharacterDesc desc;
            desc.radius = 0.3f;
            desc.height = 1.0f;
            desc.position = start;
            desc.user = &tagB;
            character = world.createCharacter(desc);
            ASSERT_TRUE(character);
            break;
        }
    }
    float t = 0;
    run(2.0f, [&] {
        t += kStep;
        // The target is worked out from the start and the elapsed time, not from the body's
        // current position, so errors do not add up.
        if (GetParam().mover == Mover::Kinematic) body->moveKinematic(start + Vec3{speed * t, 0, 0}, Quat::identity());
        if (character) character->move({speed, 0, 0}, kStep);
    });
    // Fatal, because the checks below read the first event and need one to exist.
    ASSERT_EQ(count(ContactKind::TriggerEnter), 1);
    ASSERT_EQ(count(ContactKind::TriggerExit), 1);
    EXPECT_EQ(count(ContactKind::CollisionEnter), 0);
    const ContactEvent& enter = events.front();
    EXPECT_EQ(enter.kind, ContactKind::TriggerEnter);
    // Each side is named, so each can be told of the other.
    EXPECT_TRUE((enter.a.body == &tagA && enter.b.body == &tagB) || (enter.a.body == &tagB && enter.b.body == &tagA));
    // Exactly one side may be flagged as the trigger, whichever order the sides come in.
    EXPECT_TRUE(enter.a.isTrigger != enter.b.isTrigger);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassage,
                         ::testing::Values(PassCase{Mover::Dynamic, "dynamic"},       // a thrown ball
                                           PassCase{Mover::Kinematic, "kinematic"},   // an animated limb
                                           PassCase{Mover::Character, "character"}),  // the walking player
                         [](const auto& info) { return std::string(info.param.name); });

// The counts are running totals over the whole test, so the second landing brings the enters to 2
// rather than back to 1.
TEST_F(ContactEvents, RestingBodyEntersOnceAndNamesTheOther) {
    auto ground = groundMesh(20, &tagA);
    auto crate = box({0, 2, 0}, {1, 1, 1}, BodyMotion::Dynamic, &tagB);
    run(3.0f);  // falls, bounces a little, rests
    ASSERT_EQ(count(ContactKind::CollisionEnter), 1);
    EXPECT_EQ(count(ContactKind::CollisionExit), 0);
    const ContactEvent& e = events.front();
    // The sides come in no promised order, so the crate's tag decides which one is the other.
    void* other = e.a.body == &tagB ? e.b.collider : e.a.collider;
    EXPECT_EQ(other, &tagA);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);

    // Lifted off and dropped again: a new contact.
    crate->teleport({0, 2, 0}, Quat::identity());
    run(2.0f);
    EXPECT_EQ(count(ContactKind::CollisionExit), 1);
    EXPECT_EQ(count(ContactKind::CollisionEnter), 2);
}

// The bar is centred at y = 1 and tilted 30 degrees, which puts the sphere's centre at 0.5 and its
// underside at 0.2. The box end is more than 1 m up, so the sphere must make the first contact.
TEST_F(ContactEvents, CompoundChildIsTheColliderReported) {
    auto ground = groundMesh(20, &tagA);
    BodyDesc desc;
    // A dumbbell tilted so the +X end lands first.
    desc.shape = CompoundShape{{CompoundChild{BoxShape{{0.4f, 0.4f, 0.4f}}, {-1, 0, 0}, {}, &tagC},
                                CompoundChild{SphereShape{0.3f}, {1, 0, 0}, {}, &tagD}}};
    desc.position = {0, 1, 0};
    desc.rotation = Quat{0, 0, -0.2588f, 0.9659f};  // -30 degrees about Z: +X end lower
    desc.user = &tagB;
    auto bar = make(desc);
    run(0.6f);
    // At least one, since the box end may also land before the run is over; only the first event
    // is examined.
    ASSERT_GE(count(ContactKind::CollisionEnter), 1);
    const ContactEvent& e = events.front();
    const ContactSide& self = e.a.body == &tagB ? e.a : e.b;
    EXPECT_EQ(self.body, &tagB);
    // The child's own tag is expected here, not the tag of the whole body, and the index is the
    // child's place in the compound's list: box 0, sphere 1.
    EXPECT_EQ(self.collider, &tagD);
    EXPECT_EQ(self.child, 1);
}

TEST_F(ContactEvents, KinematicSwitchKeepsTheContact) {
    auto ground = groundMesh(20, &tagA);
    // Placed with its underside already at y = 0, so the contact begins without a fall.
    auto crate = box({0, 0.5f, 0}, {1, 1, 1}, BodyMotion::Dynamic, &tagB);
    run(0.5f);
    ASSERT_EQ(count(ContactKind::CollisionEnter), 1);
    // The zombie rule flips a body kinematic and back in one frame, every frame.
    run(1.0f, [&] {
        // Both switches happen in one callback with no step between them, so the body ends as
        // dynamic as it began and the pair must survive.
        crate->setKinematic(true);
        crate->setKinematic(false);
    });
    EXPECT_EQ(count(ContactKind::CollisionEnter), 1);
    EXPECT_EQ(count(ContactKind::CollisionExit), 0);
}

TEST_F(ContactEvents, RemovingOrDisablingABodyInsideEndsItsPairs) {
    world.setGravity({0, 0, 0});
    // Reaches 2 m each way from the origin, so both 1 m boxes start wholly inside.
    auto trigger = box({0, 0, 0}, {4, 4, 4}, BodyMotion::Static, &tagA, true);
    auto first = box({0, 0, 0}, {1, 1, 1}, BodyMotion::Kinematic, &tagB);
    auto second = box({1, 0, 0}, {1, 1, 1}, BodyMotion::Kinematic, &tagC);
    run(0.1f);
    ASSERT_EQ(count(ContactKind::TriggerEnter), 2);

    // Destroys the body. The exit is expected from collect() alone, with no further run, and must
    // still carry the tag of the body that is gone.
    first.reset();
    collect();
    EXPECT_EQ(count(ContactKind::TriggerExit, &tagB), 1);

    second->setEnabled(false);
    collect();
    EXPECT_EQ(count(ContactKind::TriggerExit, &tagC), 1);
    run(0.5f);
    // Still the two original enters: a disabled body inside the trigger must not be picked up
    // again.
    EXPECT_EQ(count(ContactKind::TriggerEnter), 2);

    // Enabled again while inside: a new passage.
    second->setEnabled(true);
    run(0.1f);
    // One enter from the start and one from being enabled again.
    EXPECT_EQ(count(ContactKind::TriggerEnter, &tagC), 2);
}

TEST_F(ContactEvents, DisabledColliderLetsABodyPass) {
    auto floor = box({0, -0.5f, 0}, {10, 1, 10}, BodyMotion::Static, &tagA);
    floor->setEnabled(false);
    BodyDesc desc;
    desc.shape = SphereShape{0.25f};
    desc.position = {0, 1, 0};
    auto ball = make(desc);
    run(1.0f);
    // A free fall of 1 s covers nearly 5 m, so the ball is far below the floor's top at y = 0.
    EXPECT_LT(ball->position().y, -1.0f);
    EXPECT_EQ(count(ContactKind::CollisionEnter), 0);

    floor->setEnabled(true);
    ball->teleport({0, 1, 0}, Quat::identity());
    // The ball has gained nearly 10 m/s by now; clearing it lets the second drop start from rest
    // like the first.
    ball->setLinearVelocity({0, 0, 0});
    run(1.0f);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);
    EXPECT_EQ(count(ContactKind::CollisionEnter), 1);
}

}  // namespace
}  // namespace physics_test
