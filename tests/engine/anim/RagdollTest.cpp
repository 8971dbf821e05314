// The Ragdoll on a humanoid with limb bodies in a running scene: held, the kinematic bodies
// follow the animated limbs; released, the body collapses onto the floor with its joints
// holding; restored, it is kinematic again and stands up where it lies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/SceneFixture.h"

namespace anim_test {
namespace {

using namespace engine;

class RagdollFixture : public ::testing::Test, public testing_support::SceneFixture {
protected:
    RagdollFixture() : SceneFixture(0.02f) {
        Object& floor = create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
        character = &create("Zombie");
        character->transform().setPosition({2, 0, 3});
        limbs = buildHumanoid(*character);
        animator = &character->addComponent<Animator>();
        ragdoll = &character->addComponent<Ragdoll>();
    }
    Object& limb(Limb l) { return *limbs[static_cast<size_t>(l)]; }
    PhysicsBody* bodyOf(Limb l) { return limb(l).getComponent<Rigidbody>()->body(); }
    // How far a child limb's joint has come apart from where its parent says it should be.
    float jointGap(Limb child) {
        Limb parent = *limbParent(child);
        Vec3 expected = limb(parent).transform().transformPoint(standardLayout(child).place);
        return distance(expected, limb(child).transform().position());
    }
    // Degrees a child limb has swung backwards about its parent's X axis (knees fold this
    // way, elbows the other).
    float backSwing(Limb child) {
        Object& parent = limb(*limbParent(child));
        Quat q = parent.transform().rotation().conjugate() * limb(child).transform().rotation();
        Vec3 down = q * Vec3{0, -1, 0};
        return std::atan2(-down.z, -down.y) * kRadToDeg;
    }
    float lowestLimb() {
        float y = 1e9f;
        for (Object* o : limbs) y = std::fmin(y, o->transform().position().y);
        return y;
    }

    Object* character = nullptr;
    LimbObjects limbs{};
    Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
};

TEST_F(RagdollFixture, HeldBodiesAreKinematicAndFollowTheAnimation) {
    animator->play(Clip::Walk);
    run(0.6);
    EXPECT_EQ(ragdoll->jointCount(), 10);
    EXPECT_EQ(ragdoll->bodies().size(), kLimbCount);
    EXPECT_EQ(ragdoll->capsuleColliders().size(), kLimbCount);
    for (Limb l : {Limb::Hips, Limb::LowerLegL, Limb::LowerArmR, Limb::Head}) {
        PhysicsBody* body = bodyOf(l);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        // The body reaches where the animator put the limb by the end of the next step.
        frames(1);
        const Vec3 target = limb(l).transform().position();
        frames(1);
        EXPECT_LT(distance(body->position(), target), 0.05f) << limbName(l);
    }
    EXPECT_GT(limb(Limb::Head).transform().position().y, 1.45f);  // nothing fell (the neck stands at 1.58 m)
}

TEST_F(RagdollFixture, ReleasedCollapsesOntoTheFloorWithItsJointsHolding) {
    run(0.2);
    ragdoll->release();
    EXPECT_TRUE(ragdoll->isReleased());
    EXPECT_FALSE(animator->enabled());
    run(3.0);
    EXPECT_FALSE(bodyOf(Limb::Spine)->isKinematic());
    EXPECT_LT(limb(Limb::Head).transform().position().y, 0.6f);  // down
    EXPECT_GT(lowestLimb(), -0.15f);                             // on the floor, not through it
    for (Limb l : {Limb::Spine, Limb::Head, Limb::LowerLegL, Limb::UpperArmR, Limb::LowerArmL})
        EXPECT_LT(jointGap(l), 0.08f) << limbName(l);
    // It fell where it stood.
    Vec3 hips = limb(Limb::Hips).transform().position();
    EXPECT_LT(std::hypot(hips.x - 2, hips.z - 3), 1.0f);
}

class Pushed : public RagdollFixture, public ::testing::WithParamInterface<float> {};

TEST_P(Pushed, KneesAndElbowsBendOnlyTheWayTheyDo) {
    run(0.2);
    ragdoll->releaseWith({0, 0, GetParam()});
    float kneeLow = 0, kneeHigh = 0, elbowLow = 0, elbowHigh = 0;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        for (Limb knee : {Limb::LowerLegL, Limb::LowerLegR}) {
            kneeLow = std::fmin(kneeLow, backSwing(knee));
            kneeHigh = std::fmax(kneeHigh, backSwing(knee));
        }
        for (Limb elbow : {Limb::LowerArmL, Limb::LowerArmR}) {
            elbowLow = std::fmin(elbowLow, backSwing(elbow));
            elbowHigh = std::fmax(elbowHigh, backSwing(elbow));
        }
    }
    // Limits are 0..90 for knees, -90..0 for elbows; the solver lets them overshoot a little.
    EXPECT_GT(kneeLow, -20.0f);
    EXPECT_LT(kneeHigh, 120.0f);
    EXPECT_LT(elbowHigh, 20.0f);
    EXPECT_GT(elbowLow, -150.0f);
}

INSTANTIATE_TEST_SUITE_P(Ragdoll, Pushed,
                         ::testing::Values(3.0f,    // thrown forwards
                                           -3.0f,   // thrown backwards
                                           6.0f));  // hit hard from behind

TEST_F(RagdollFixture, RestoredGoesKinematicAndStandsUpWhereItLies) {
    run(0.2);
    ragdoll->release();
    run(2.0);
    const Vec3 lying = limb(Limb::Hips).transform().position();
    ragdoll->restore();
    EXPECT_FALSE(ragdoll->isReleased());
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->clip(), Clip::GetUp);
    frames(1);
    // The limbs did not jump: the character moved under the hips instead.
    EXPECT_LT(distance(limb(Limb::Hips).transform().position(), lying), 0.1f);
    EXPECT_NEAR(character->transform().position().x, lying.x, 1e-3f);
    EXPECT_NEAR(character->transform().position().z, lying.z, 1e-3f);
    run(2.0);
    for (Rigidbody* rb : ragdoll->bodies()) EXPECT_TRUE(rb->body()->isKinematic());
    // Stood up: the head is back at head height and stays there.
    EXPECT_GT(limb(Limb::Head).transform().position().y, 1.5f);
    run(1.0);
    EXPECT_GT(limb(Limb::Head).transform().position().y, 1.5f);
}

TEST_F(RagdollFixture, CollidersOffTakeTheBodiesAwayAndBackOnRejoins) {
    run(0.2);
    ASSERT_EQ(ragdoll->jointCount(), 10);
    ragdoll->setCollidersEnabled(false);
    run(0.1);
    EXPECT_EQ(ragdoll->jointCount(), 0);
    // Nothing of the body is left for a shot to hit.
    auto hit = PhysicsSystem::find(&scene())->raycast({2, 1.2f, 0}, {0, 0, 1}, 10);
    EXPECT_FALSE(hit && hit->collider->object().isDescendantOf(*character));
    ragdoll->setCollidersEnabled(true);
    run(0.1);
    EXPECT_EQ(ragdoll->jointCount(), 10);
    // The joints were made as if at rest: released now, the body still holds together.
    ragdoll->release();
    run(2.0);
    for (Limb l : {Limb::Spine, Limb::LowerLegR, Limb::LowerArmL}) EXPECT_LT(jointGap(l), 0.08f) << limbName(l);
}

// Counts the collisions its object's body takes.
class Bumped : public Behaviour {
public:
    void onCollisionEnter(Collider&) override { ++hits; }
    int hits = 0;
};

// A character's held limbs rest while nothing can meet them, and are where the animation put
// them as soon as something can: a ray cast along them, a body thrown at them.
TEST_F(RagdollFixture, ACharactersLimbsRestAloneAndAreMetWhereTheyStand) {
    // A character, whose capsule is off so that only the limbs are met.
    character->addComponent<CharacterController>().setEnabled(false);
    animator->play(Clip::Walk);
    run(0.5);
    for (Rigidbody* rb : ragdoll->bodies()) EXPECT_TRUE(rb->body()->dormant()) << "nothing near";

    // Walked on while dormant: a ray at the head's new place meets it there.
    character->transform().setPosition({6, 0, 3});
    run(0.2);
    const Vec3 head = limb(Limb::Head).transform().position();
    auto hit = PhysicsSystem::find(&scene())->raycast(head + Vec3{0, 0, -5}, {0, 0, 1}, 10, PhysicsGroup::Kinematic);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->collider->object().isDescendantOf(*character));
    EXPECT_NEAR(hit->point.z, head.z - 0.1f, 0.05f);
    EXPECT_FALSE(bodyOf(Limb::Head)->dormant());

    // Walked on again, dormant: a ball thrown at the body from afar wakes the limbs before
    // it arrives, and meets them.
    run(0.2);
    EXPECT_TRUE(bodyOf(Limb::Hips)->dormant());
    character->transform().setPosition({10, 0, 3});
    run(0.1);
    std::vector<Bumped*> bumped;
    for (Object* l : limbs) bumped.push_back(&l->addComponent<Bumped>());
    Object& ball = create("Ball");
    ball.transform().setPosition({10, 0.95f, -9});
    ball.addComponent<SphereCollider>().setRadius(0.2f);
    Rigidbody& thrown = ball.addComponent<Rigidbody>();
    frames(1);
    thrown.setVelocity({0, 0, 15});
    run(1.0);
    int hits = 0;
    for (Bumped* b : bumped) hits += b->hits;
    EXPECT_GE(hits, 1) << "the ball met the body";
    EXPECT_LT(ball.transform().position().z, 4.0f) << "and did not pass through the body";
}

}  // namespace
}  // namespace anim_test

namespace anim_test {
namespace {

// A character's capsule standing still rests too, and is met where it stands: it wakes when
// moved, and a body thrown at it is stopped by it.
TEST_F(RagdollFixture, AStandingCharactersCapsuleRestsAndIsMetWhereItStands) {
    CharacterController& capsule = character->addComponent<CharacterController>();
    capsule.setCenter({0, 1, 0});
    run(0.5);
    ragdoll->setCollidersEnabled(false);  // only the capsule is met
    run(0.5);
    ASSERT_TRUE(capsule.motor());
    EXPECT_TRUE(capsule.motor()->body().dormant()) << "stands alone";
    EXPECT_EQ(capsule.motor()->velocity().x, 0);

    capsule.move({1, 0, 0}, 0.02f);
    run(0.02f);
    EXPECT_FALSE(capsule.motor()->body().dormant()) << "moved";
    run(0.5);
    EXPECT_TRUE(capsule.motor()->body().dormant());

    const Vec3 at = character->transform().position();
    Object& ball = create("Ball");
    ball.transform().setPosition({at.x, 1.0f, at.z - 9});
    ball.addComponent<SphereCollider>().setRadius(0.2f);
    Rigidbody& thrown = ball.addComponent<Rigidbody>();
    frames(1);
    thrown.setVelocity({0, 0, 15});
    run(1.0);
    EXPECT_LT(ball.transform().position().z, at.z) << "stopped by the capsule";
}

}  // namespace
}  // namespace anim_test
