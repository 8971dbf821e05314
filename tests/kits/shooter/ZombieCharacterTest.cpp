// Zombies in a running scene with a navmesh: one walks round a wall to the walking player
// and attacks it; it idles and wanders while the player is out of sight; dying disables
// its controller and agent and lets the ragdoll fall; knocked down by someone else it
// waits for its controller.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/kits/shooter/ShooterScene.h"

namespace shooter_test {
namespace {

float planar(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class Zombies : public ::testing::Test, public ShooterScene {};

TEST_F(Zombies, ReachesThePlayerRoundAWallAndAttacks) {
    // A wall too high to walk over and low enough to see over, straight between them.
    wall({-8, 0, -0.25f}, {8, 0.9f, 0.25f});
    buildNavMesh();
    Object& p = player({0, 0, 7});
    Object& z = zombie({0, 0, -7});
    auto* ai = z.getComponent<ZombieCharacter>();
    auto* health = p.getComponent<PlayerHealth>();

    bool wentRound = false, crossedWall = false;
    Vec3 last = z.transform().position();
    const bool reached = runUntil(20, [&] {
        const Vec3 at = z.transform().position();
        wentRound |= std::fabs(at.x) > 8;
        // Stepping from one side of the wall to the other within its length is going through.
        crossedWall |= (last.z < 0) != (at.z < 0) && std::fabs(at.x) < 8;
        last = at;
        return ai->state() == ZombieState::Attack;
    });
    ASSERT_TRUE(reached) << "state " << ai->stateName() << " at " << last.x << ", " << last.z;
    EXPECT_TRUE(wentRound);
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(planar(z.transform().position(), p.transform().position()), ai->attackRange + 0.3f);
    EXPECT_EQ(z.getComponent<Animator>()->clip(), Clip::Attack);

    // In reach it strikes every attackInterval.
    run(2.5);
    EXPECT_LE(health->health, 100 - 2 * ai->attackDamage);
    EXPECT_EQ(ai->state(), ZombieState::Attack);
}

TEST_F(Zombies, IdlesThenWandersNearHomeWhileThePlayerIsOutOfSight) {
    // A tall wall hides the player.
    wall({-15, 0, -0.25f}, {15, 4, 0.25f});
    buildNavMesh();
    player({0, 0, 5});
    Object& z = zombie({3, 0, -8});
    auto* ai = z.getComponent<ZombieCharacter>();
    ai->idleSecondsMin = 0.5f;
    ai->idleSecondsMax = 1.0f;
    frames(1);
    EXPECT_EQ(ai->state(), ZombieState::Idle);
    ASSERT_TRUE(runUntil(2, [&] { return ai->state() == ZombieState::Wander; }));
    float farthest = 0;
    bool walked = false;
    runUntil(10, [&] {
        farthest = std::fmax(farthest, planar(z.transform().position(), {3, 0, -8}));
        walked |= z.getComponent<Animator>()->clip() == Clip::Walk;
        EXPECT_NE(ai->state(), ZombieState::Chase);
        return false;
    });
    EXPECT_TRUE(walked);
    EXPECT_GT(farthest, 0.5f);
    EXPECT_LE(farthest, ai->wanderRadius + 0.5f);
}

TEST_F(Zombies, DyingDisablesControllerAndAgentAndReleasesTheRagdoll) {
    buildNavMesh();
    player({0, 0, 10});
    Object& z = zombie({0, 0, 0});
    auto* ai = z.getComponent<ZombieCharacter>();
    run(1.0);  // chasing by now
    ASSERT_EQ(ai->state(), ZombieState::Chase);
    ai->die();
    EXPECT_TRUE(ai->isDying());
    EXPECT_FALSE(ai->controller()->enabled());
    EXPECT_FALSE(ai->agent()->enabled());
    EXPECT_FALSE(ai->animator()->enabled());
    EXPECT_TRUE(ai->ragdoll()->isReleased());
    const Vec3 fellAt = z.transform().position();
    run(3.0);
    EXPECT_EQ(ai->state(), ZombieState::Dying);
    EXPECT_LT(ai->ragdoll()->limb(Limb::Head)->transform().position().y, 0.7f);  // lying down
    EXPECT_LT(planar(z.transform().position(), fellAt), 1e-3f);                  // and not walking on
    ai->die();                                                                   // once only
    EXPECT_TRUE(ai->isDying());
}

TEST_F(Zombies, KnockedDownByOthersItWaitsForItsController) {
    buildNavMesh();
    player({0, 0, 10});
    Object& z = zombie({0, 0, 0});
    auto* ai = z.getComponent<ZombieCharacter>();
    run(1.0);
    ASSERT_EQ(ai->state(), ZombieState::Chase);
    // The game disables the controller when a car knocks the zombie over.
    ai->controller()->setEnabled(false);
    run(0.2);
    const Vec3 down = z.transform().position();
    run(1.0);
    EXPECT_LT(planar(z.transform().position(), down), 0.05f);
    EXPECT_FALSE(ai->isDying());
    ai->controller()->setEnabled(true);
    EXPECT_TRUE(runUntil(2, [&] { return ai->state() == ZombieState::Chase; }));
    run(1.0);
    EXPECT_LT(planar(z.transform().position(), {0, 0, 10}), planar(down, {0, 0, 10}) - 1);
}

TEST_F(Zombies, ItsCapsuleGoesWhereTheAgentTakesIt) {
    buildNavMesh();
    player({0, 0, 12});
    Object& z = zombie({0, 0, 0});
    auto* ai = z.getComponent<ZombieCharacter>();
    // Only the capsule is left to hit, as while the player is on foot in the game.
    ai->ragdoll()->setCollidersEnabled(false);
    run(2.5);
    const Vec3 at = z.transform().position();
    ASSERT_GT(at.z, 4.0f);
    auto* physics = PhysicsSystem::find(&scene());
    auto hit = physics->raycast(at + Vec3{-5, 1.2f, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ai->controller());
    // Nothing is left where it started.
    auto old = physics->raycast({-5, 1.2f, 0}, {1, 0, 0}, 10);
    EXPECT_FALSE(old && old->collider == ai->controller());
}

TEST_F(Zombies, WithoutANavmeshWalksStraightThroughItsController) {
    Object& p = player({0, 0, 8});
    Object& z = zombie({0, 0, 0});
    auto* ai = z.getComponent<ZombieCharacter>();
    EXPECT_TRUE(runUntil(8, [&] { return ai->state() == ZombieState::Attack; }));
    EXPECT_LE(planar(z.transform().position(), p.transform().position()), ai->attackRange + 0.3f);
    EXPECT_NEAR(z.transform().position().y, 0, 0.1f);  // on the floor
}

}  // namespace
}  // namespace shooter_test
