// The character controller on the ground shapes it meets in the city: slopes it climbs or
// not, walls, ledges, drops, and the enabled flag.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterMotor.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class Character : public PhysicsFixture {
protected:
    void SetUp() override {
        floor = box({0, -0.5f, 0}, {100, 1, 100}, BodyMotion::Static);
        CharacterDesc desc;
        desc.radius = 0.4f;
        desc.height = 1.8f;
        desc.position = {0, 0.9f + 0.01f, 0};
        desc.user = &tagA;
        character = world.createCharacter(desc);
        ASSERT_TRUE(character);
        // Settle onto the floor.
        walk({0, 0, 0}, 0.2f);
        ASSERT_TRUE(character->isGrounded());
    }

    void walk(Vec3 velocity, float seconds) {
        run(seconds, [&] { character->move(velocity, kStep); });
    }
    float feet() const { return character->position().y - 0.9f; }

    // A ramp rising along +X from x = `start`, `degrees` steep, as a rotated box.
    std::unique_ptr<PhysicsBody> ramp(float start, float degrees, float length = 20) {
        float a = degrees * kDegToRad;
        BodyDesc desc;
        desc.shape = BoxShape{{length, 0.2f, 10}};
        desc.motion = BodyMotion::Static;
        // Box top edge at (start, 0), sloping up.
        Vec3 along{std::cos(a), std::sin(a), 0}, up{-std::sin(a), std::cos(a), 0};
        desc.position = Vec3{start, 0, 0} + along * (length / 2) - up * 0.1f;
        desc.rotation = Quat{0, 0, std::sin(a / 2), std::cos(a / 2)};
        return make(desc);
    }

    std::unique_ptr<PhysicsBody> floor;
    std::unique_ptr<CharacterMotor> character;
};

TEST_F(Character, ClimbsAThirtyDegreeSlope) {
    auto slope = ramp(2, 30);
    walk({3, 0, 0}, 3.0f);
    // Walked about 9 m: 7 m along the slope, rising tan(30) per metre.
    float x = character->position().x;
    EXPECT_GT(x, 7.0f);
    EXPECT_NEAR(feet(), (x - 2) * std::tan(30 * kDegToRad), 0.25f);
    EXPECT_TRUE(character->isGrounded());
    // Standing still on the slope: it neither slides nor sinks.
    Vec3 stood = character->position();
    walk({0, 0, 0}, 1.0f);
    EXPECT_NEAR(distance(character->position(), stood), 0.0f, 0.02f);
    // Back down and onto the flat without leaving the ground.
    bool airborne = false;
    run(3.5f, [&] {
        character->move({-3, 0, 0}, kStep);
        airborne |= !character->isGrounded();
    });
    EXPECT_FALSE(airborne);
    EXPECT_LT(character->position().x, 1.0f);
    EXPECT_NEAR(feet(), 0.0f, 0.03f);
}

TEST_F(Character, DoesNotClimbASlopeSteeperThanTheLimit) {
    auto slope = ramp(2, 60);
    walk({3, 0, 0}, 3.0f);
    EXPECT_LT(character->position().x, 2.2f);
    EXPECT_LT(feet(), 0.35f);
}

TEST_F(Character, StopsAtAWallAndSlidesAlongIt) {
    auto wall = box({3, 1.5f, 0}, {1, 3, 20}, BodyMotion::Static);
    int flags = 0;
    run(2.0f, [&] { flags |= character->move({3, 0, 3}, kStep); });
    EXPECT_TRUE(flags & CharacterHit::Sides);
    // Wall face at x = 2.5, capsule radius 0.4.
    EXPECT_LE(character->position().x, 2.1f + 1e-3f);
    EXPECT_GT(character->position().x, 2.0f);
    EXPECT_GT(character->position().z, 5.5f);
    EXPECT_TRUE(character->isGrounded());
}

struct LedgeCase {
    float height;
    bool climbs;
};
void PrintTo(const LedgeCase& c, std::ostream* os) { *os << "a " << c.height << " m ledge"; }

class Ledge : public Character, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(Ledge, StepsUpToTheStepOffset) {
    float h = GetParam().height;
    auto ledge = box({5, h / 2, 0}, {6, h, 10}, BodyMotion::Static);
    walk({2, 0, 0}, 3.0f);
    if (GetParam().climbs) {
        EXPECT_GT(character->position().x, 4.0f);
        EXPECT_NEAR(feet(), h, 0.03f);
        EXPECT_TRUE(character->isGrounded());
    } else {
        EXPECT_LT(character->position().x, 1.65f);
        EXPECT_NEAR(feet(), 0.0f, 0.03f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Ledge,
                         ::testing::Values(LedgeCase{0.15f, true},     // a kerb
                                           LedgeCase{0.3f, true},      // exactly the step offset
                                           LedgeCase{0.45f, false}));  // a wall to the character

TEST_F(Character, FallsOffAnEdgeUnderGravityAndLands) {
    floor.reset();
    auto high = box({0, -0.5f, 0}, {4, 1, 4}, BodyMotion::Static);
    auto low = box({0, -5.5f, 0}, {100, 1, 100}, BodyMotion::Static);
    walk({0, 0, 0}, 0.2f);
    walk({3, 0, 0}, 1.0f);
    // Left the 4 m block: about 1.3 s of free fall to the floor 5 m below.
    EXPECT_FALSE(character->isGrounded());
    walk({0, 0, 0}, 1.0f);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_NEAR(feet(), -5.0f, 0.03f);
}

TEST_F(Character, DisabledNeitherMovesNorCollides) {
    character->setEnabled(false);
    Vec3 before = character->position();
    walk({3, 0, 0}, 1.0f);
    EXPECT_EQ(character->position(), before);
    // A ball dropped onto it falls through.
    BodyDesc desc;
    desc.shape = SphereShape{0.2f};
    desc.position = before + Vec3{0, 2, 0};
    auto ball = make(desc);
    run(1.0f);
    EXPECT_LT(ball->position().y, 0.3f);
    EXPECT_EQ(count(ContactKind::CollisionEnter, &tagA), 0);

    character->setEnabled(true);
    ball->teleport(before + Vec3{0, 2, 0}, Quat::identity());
    ball->setLinearVelocity({});
    run(1.0f);
    EXPECT_EQ(count(ContactKind::CollisionEnter, &tagA), 1);
}

}  // namespace
}  // namespace physics_test
