// The Animator on a humanoid of plain limb objects, stepped by the real frame loop: every
// clip moves limbs away from rest, a stride swings the legs against each other, disabling
// freezes the limbs where they are, and getting up ends standing. The gaits and the attack
// are checked on the clips' poses themselves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/Object.h"
#include "tests/support/SceneFixture.h"

namespace engine {
// A failing row names its clip.
inline void PrintTo(Clip clip, std::ostream* os) { *os << clipName(clip); }
}  // namespace engine

namespace anim_test {
namespace {

using namespace engine;

// Degrees between two rotations.
float angleBetween(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::fmin(1.0f, d)) * kRadToDeg;
}

struct Snapshot {
    std::array<Quat, kLimbCount> rotation;
    Vec3 hips;
};

class AnimatorFixture : public ::testing::Test, public testing_support::SceneFixture {
protected:
    AnimatorFixture() {
        character = &create("Zombie");
        limbs = buildHumanoid(*character, {.physics = false});
        animator = &character->addComponent<Animator>();
    }
    Snapshot snapshot() const {
        Snapshot s;
        for (size_t i = 0; i < kLimbCount; ++i) s.rotation[i] = limbs[i]->transform().localRotation();
        s.hips = limbs[0]->transform().localPosition();
        return s;
    }
    // Largest turn of any limb between two snapshots, degrees.
    static float largestTurn(const Snapshot& a, const Snapshot& b) {
        float most = 0;
        for (size_t i = 0; i < kLimbCount; ++i) most = std::fmax(most, angleBetween(a.rotation[i], b.rotation[i]));
        return most;
    }
    Object& limb(Limb l) { return *limbs[static_cast<size_t>(l)]; }
    // Forward swing of a hanging limb in degrees: positive when its lower end points +Z.
    float forwardSwing(Limb l) {
        Vec3 down = limb(l).transform().localRotation() * Vec3{0, -1, 0};
        return std::atan2(down.z, -down.y) * kRadToDeg;
    }

    Object* character = nullptr;
    LimbObjects limbs{};
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, FindsEveryLimbByName) {
    frames(1);
    ASSERT_TRUE(animator->rigged());
    for (size_t i = 0; i < kLimbCount; ++i) EXPECT_EQ(animator->limb(static_cast<Limb>(i)), limbs[i]) << i;
}

class EveryClip : public AnimatorFixture, public ::testing::WithParamInterface<Clip> {};

TEST_P(EveryClip, MovesLimbsAwayFromRestAndKeepsMoving) {
    const Snapshot rest = snapshot();
    animator->play(GetParam());
    run(0.3);
    const Snapshot early = snapshot();
    run(0.3);
    const Snapshot later = snapshot();
    EXPECT_GT(largestTurn(rest, later), 3.0f);   // posed, not left at rest
    EXPECT_GT(largestTurn(early, later), 0.5f);  // animated, not a still pose
}

INSTANTIATE_TEST_SUITE_P(Clips, EveryClip,
                         ::testing::Values(Clip::Idle, Clip::Walk, Clip::Run, Clip::Attack, Clip::GetUp),
                         [](const auto& info) { return std::string(clipName(info.param)); });

TEST_F(AnimatorFixture, StrideSwingsTheLegsAgainstEachOther) {
    animator->play(Clip::Walk);
    run(0.5);  // past the crossfade
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float left = forwardSwing(Limb::UpperLegL), right = forwardSwing(Limb::UpperLegR);
        EXPECT_NEAR(left, -right, 1.0f);
        most = std::fmax(most, std::fabs(left));
    }
    EXPECT_GT(most, 20.0f);  // a full cycle reaches the stride's swing
}

TEST_F(AnimatorFixture, SpeedScalesThePace) {
    animator->play(Clip::Run);
    animator->setSpeed(2.0f);
    run(0.5);
    EXPECT_NEAR(animator->clipTime(), 1.0f, 0.02f);
    animator->setSpeed(-1.0f);  // refused as 0: the pose holds
    const Snapshot held = snapshot();
    run(0.5);
    EXPECT_LT(largestTurn(held, snapshot()), 0.01f);
}

// Posed every third frame, a far character's limbs hold in between, then land on the pose of
// the clip's time, which kept running.
TEST_F(AnimatorFixture, AStridePosesEveryFewFramesAtTheClipsOwnTime) {
    animator->play(Clip::Run);
    run(0.5);  // past the blend in
    animator->setStride(3);
    frames(3);
    const Snapshot posed = snapshot();
    frames(1);
    EXPECT_LT(largestTurn(posed, snapshot()), 1e-3f) << "held between poses";
    frames(2);
    const Snapshot later = snapshot();
    EXPECT_GT(largestTurn(posed, later), 1.0f) << "posed again";
    animator->apply();
    EXPECT_LT(largestTurn(later, snapshot()), 1e-3f) << "at the clip's current time";
}

TEST_F(AnimatorFixture, DisabledLeavesTheLimbsWhereTheyAre) {
    animator->play(Clip::Walk);
    run(0.4);
    animator->setEnabled(false);
    // Something else (a ragdoll) moves a limb; the animator must not put it back.
    limb(Limb::Head).transform().setLocalEulerAngles({70, 0, 0});
    const Snapshot left = snapshot();
    run(1.0);
    EXPECT_LT(largestTurn(left, snapshot()), 1e-3f);
    EXPECT_EQ(snapshot().hips, left.hips);

    animator->setEnabled(true);
    run(0.6);
    EXPECT_GT(largestTurn(left, snapshot()), 5.0f);
    // Back in the stride: the head is no longer thrown back.
    EXPECT_LT(angleBetween(limb(Limb::Head).transform().localRotation(), Quat::identity()), 10.0f);
}

TEST_F(AnimatorFixture, GetUpEndsStandingAndGoesOnIdling) {
    frames(1);
    // Lying in a heap, as a ragdoll leaves a body.
    limb(Limb::Hips).transform().setLocalPosition({0.3f, 0.15f, -0.4f});
    limb(Limb::Spine).transform().setLocalEulerAngles({85, 20, 0});
    limb(Limb::UpperLegR).transform().setLocalEulerAngles({-80, 0, 30});
    animator->play(Clip::GetUp);
    run(0.75);
    EXPECT_EQ(animator->clip(), Clip::GetUp);
    EXPECT_LT(limb(Limb::Hips).transform().localPosition().y, 0.9f);  // still rising
    run(1.0);
    EXPECT_EQ(animator->clip(), Clip::Idle);
    EXPECT_NEAR(limb(Limb::Hips).transform().localPosition().y, 0.95f, 0.03f);
    EXPECT_NEAR(limb(Limb::Hips).transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_LT(angleBetween(limb(Limb::Spine).transform().localRotation(), Quat::identity()), 6.0f);
    EXPECT_LT(angleBetween(limb(Limb::UpperLegR).transform().localRotation(), Quat::identity()), 6.0f);
}

TEST(AnimatorNames, UnknownClipNamesAreIgnored) {
    Animator animator;
    animator.playNamed("attack");
    EXPECT_EQ(animator.clip(), Clip::Attack);
    animator.playNamed("dance");
    EXPECT_EQ(animator.clip(), Clip::Attack);
}

// The most and least a pose figure reaches over one cycle of a clip.
struct Range {
    float most = -1e9f, least = 1e9f;
};
template <class F>
Range overCycle(Clip clip, F figure) {
    Range r;
    for (int i = 0; i < 64; ++i) {
        const float v = figure(samplePose(clip, clipLength(clip) * float(i) / 64));
        r.most = std::fmax(r.most, v);
        r.least = std::fmin(r.least, v);
    }
    return r;
}
float angle(const Pose& p, Limb l, float Vec3::*axis) { return p.angles[static_cast<size_t>(l)].*axis; }

TEST(Gaits, TheRunLeansFurtherStridesLongerAndFoldsTheKneesMoreThanTheWalk) {
    auto hip = [](Pose p) { return angle(p, Limb::UpperLegL, &Vec3::x); };
    auto knee = [](Pose p) { return angle(p, Limb::LowerLegL, &Vec3::x); };
    auto lean = [](Pose p) { return angle(p, Limb::Spine, &Vec3::x); };
    auto elbow = [](Pose p) { return -angle(p, Limb::LowerArmL, &Vec3::x); };
    EXPECT_GT(overCycle(Clip::Run, hip).most - overCycle(Clip::Run, hip).least,
              1.5f * (overCycle(Clip::Walk, hip).most - overCycle(Clip::Walk, hip).least));
    EXPECT_GT(overCycle(Clip::Run, knee).most, overCycle(Clip::Walk, knee).most + 30);
    EXPECT_GT(overCycle(Clip::Run, lean).least, overCycle(Clip::Walk, lean).most + 8);
    EXPECT_GT(overCycle(Clip::Run, elbow).least, 60.0f) << "arms pump with bent elbows";
    for (Clip clip : {Clip::Walk, Clip::Run}) {
        // Knees only ever fold the natural way, and bend somewhat all through the cycle.
        EXPECT_GT(overCycle(clip, knee).least, 0.0f) << clipName(clip);
        // Arms swing against the legs: the left arm is forwards (negative) when the left leg is back.
        Pose legBack = samplePose(clip, clipLength(clip) * 0.75f);
        EXPECT_GT(angle(legBack, Limb::UpperLegL, &Vec3::x), 10.0f) << clipName(clip);
        EXPECT_LT(angle(legBack, Limb::UpperArmL, &Vec3::x), -10.0f) << clipName(clip);
    }
}

TEST(Gaits, TheAttackReachesForwardWithBothArmsAndLungesAfterThem) {
    Pose start = samplePose(Clip::Attack, 0);
    Pose reach = samplePose(Clip::Attack, 0.6f * clipLength(Clip::Attack));
    for (Limb arm : {Limb::UpperArmL, Limb::UpperArmR}) {
        EXPECT_LT(angle(reach, arm, &Vec3::x), -90.0f) << "at shoulder height, forwards";
        EXPECT_LT(angle(reach, arm, &Vec3::x), angle(start, arm, &Vec3::x) - 30) << "reaching out from lower";
    }
    EXPECT_FLOAT_EQ(angle(reach, Limb::UpperArmL, &Vec3::x), angle(reach, Limb::UpperArmR, &Vec3::x))
        << "both arms together";
    EXPECT_GT(angle(reach, Limb::UpperArmL, &Vec3::z), 0.0f) << "the hands close in";
    EXPECT_LT(angle(reach, Limb::UpperArmR, &Vec3::z), 0.0f);
    EXPECT_GT(angle(reach, Limb::Spine, &Vec3::x), angle(start, Limb::Spine, &Vec3::x) + 10) << "the body lunges";
}

}  // namespace
}  // namespace anim_test
