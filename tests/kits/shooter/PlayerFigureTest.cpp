// The walking player's figure: its clip and pace follow how fast it really goes (a table of
// speeds, then walking, running, pressing against a wall and sitting in a car in a running
// scene), and the gun arms' pivot points along the aim however the spine sways.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/shooter/PlayerFigure.h"
#include "tests/kits/shooter/ShooterScene.h"

namespace engine {
// A failing row names its clip.
inline void PrintTo(Clip clip, std::ostream* os) { *os << clipName(clip); }
}  // namespace engine

namespace shooter_test {
namespace {

struct GaitRow {
    float speed;
    Clip clip;
    float rate;
};

TEST(PlayerFigureGait, ClipAndPaceFollowTheGroundSpeed) {
    const PlayerFigure figure;  // walk 1.6 m/s, run 4.5 m/s; still below 0.3, runs from 3
    const GaitRow rows[] = {
        {0, Clip::Idle, 1},       {0.29f, Clip::Idle, 1},  {NAN, Clip::Idle, 1},    {-2, Clip::Idle, 1},
        {0.3f, Clip::Walk, 0.5f},  // slowest stride
        {1.6f, Clip::Walk, 1},    {2.4f, Clip::Walk, 1.5f}, {3, Clip::Run, 0.666667f}, {4.5f, Clip::Run, 1},
        {20, Clip::Run, 1.6f},  // fastest stride
    };
    for (const GaitRow& row : rows) {
        const PlayerFigure::Gait g = figure.gaitFor(row.speed);
        EXPECT_EQ(g.clip, row.clip) << row.speed << " m/s";
        EXPECT_NEAR(g.rate, row.rate, 1e-4f) << row.speed << " m/s";
    }
}

class Figure : public ::testing::Test, public ShooterScene {
protected:
    Figure() {
        me = &player({0, 0, 0});
        limbs = buildHumanoid(*me, {.physics = false});
        animator = &me->addComponent<Animator>();
        figure = &me->addComponent<PlayerFigure>();
        walker = me->getComponent<ShooterPlayer>();
        frames(5);
    }
    void hold(Axis axis, float value) { runtime.input().setAxis(axis, value); }
    Quat legTurn() const { return limbs[static_cast<size_t>(Limb::UpperLegL)]->transform().localRotation(); }

    Object* me = nullptr;
    LimbObjects limbs{};
    Animator* animator = nullptr;
    PlayerFigure* figure = nullptr;
    ShooterPlayer* walker = nullptr;
};

TEST_F(Figure, StandsWalksRunsAndStandsAgainAtAWall) {
    EXPECT_EQ(animator->clip(), Clip::Idle);
    walker->walkSpeed = 2;
    hold(Axis::WalkY, 1);
    run(0.5);
    EXPECT_EQ(animator->clip(), Clip::Walk);
    EXPECT_NEAR(animator->speed(), 2 / figure->walkClipSpeed, 0.05f);
    const Quat stride = legTurn();
    run(0.25);
    const Quat later = legTurn();
    const float same = std::fabs(stride.x * later.x + stride.y * later.y + stride.z * later.z + stride.w * later.w);
    EXPECT_LT(same, 0.999f) << "the legs swing";
    walker->walkSpeed = 4.5f;
    run(0.5);
    EXPECT_EQ(animator->clip(), Clip::Run);
    EXPECT_NEAR(animator->speed(), 1, 0.05f);
    // The keys still ask to go on, but a wall holds the player: it stands.
    const float z = me->transform().position().z;
    wall({-5, 0, z + 1.5f}, {5, 3, z + 2});
    run(1.5);
    EXPECT_LT(figure->groundSpeed(), figure->stillBelow);
    EXPECT_EQ(animator->clip(), Clip::Idle);
    hold(Axis::WalkY, 0);
    run(0.5);
    EXPECT_EQ(animator->clip(), Clip::Idle);
}

TEST_F(Figure, CarriedOrSeatedItIdles) {
    // Set down far away in one frame (out of a car): no stride.
    me->transform().setPosition({10, 0, 10});
    frames(2);
    EXPECT_EQ(animator->clip(), Clip::Idle);
    // Seated in a car, the body moves with the car but the legs rest, and nothing poses them.
    auto* cc = me->getComponent<CharacterController>();
    cc->setEnabled(false);
    for (int i = 0; i < 30; ++i) {
        me->transform().setPosition({10, 0, 10 + 0.2f * i});
        frames(1);
    }
    EXPECT_EQ(animator->clip(), Clip::Idle);
    EXPECT_FALSE(animator->enabled());
    cc->setEnabled(true);
    frames(1);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(Figure, TheAimPivotPointsAlongTheAimWhileTheBodySways) {
    Object* spine = limbs[static_cast<size_t>(Limb::Spine)];
    Object& pivot = create("Aim", spine);
    pivot.transform().setLocalPosition({0, 0.42f, 0});
    figure->aimPivot = &pivot;
    runtime.input().addLook(40, 25);
    hold(Axis::WalkY, 1);
    for (int i = 0; i < 40; ++i) {
        frames(1);
        Vec3 origin, direction;
        walker->aimRay(origin, direction);
        ASSERT_GT(dot(pivot.transform().forward(), direction), 0.9999f) << "frame " << i;
    }
    EXPECT_EQ(animator->clip(), Clip::Run);
}

}  // namespace
}  // namespace shooter_test
