// The walking player in a running scene: walk-x / walk-y move it through its controller
// (turning, or relative to the camera), the fire and reload keys work its weapon, it does
// nothing while its controller is off (seated in a car), and its health runs out into a
// fall and a stand beside the car.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "tests/kits/shooter/ShooterScene.h"

namespace shooter_test {
namespace {

class Player : public ::testing::Test, public ShooterScene {
protected:
    Player() {
        me = &player({0, 0, 0});
        walker = me->getComponent<ShooterPlayer>();
        gun = me->findChild("Gun")->getComponent<Weapon>();
        health = me->getComponent<PlayerHealth>();
        frames(5);  // settle on the floor
    }
    void hold(Axis axis, float value) { runtime.input().setAxis(axis, value); }
    void key(Action action, bool down) { runtime.input().setAction(action, down); }
    Vec3 at() const { return me->transform().position(); }

    Object* me = nullptr;
    ShooterPlayer* walker = nullptr;
    Weapon* gun = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(Player, WalksAlongItsHeadingAndTurnsWithWalkX) {
    hold(Axis::WalkY, 1);
    run(1.0);
    EXPECT_NEAR(at().z, walker->walkSpeed * 1.0f, 0.2f);
    EXPECT_NEAR(at().x, 0, 0.05f);
    EXPECT_NEAR(at().y, 0, 0.05f);  // on the floor
    hold(Axis::WalkY, 0);
    hold(Axis::WalkX, 1);
    run(90 / walker->turnSpeed);
    // The turn eases in and out: what it lags at the start it turns on after the key.
    EXPECT_LT(walker->heading(), 90 - 0.5f * walker->turnEasing * walker->turnSpeed);
    hold(Axis::WalkX, 0);
    run(8 * walker->turnEasing);
    EXPECT_NEAR(walker->heading(), 90, 3);  // turned right, towards +X
    const Vec3 before = at();
    const float h = walker->heading() * kDegToRad;
    hold(Axis::WalkY, -1);  // backwards, along the heading it has now
    run(0.5);
    EXPECT_NEAR(at().x - before.x, -walker->walkSpeed * 0.5f * std::sin(h), 0.1f);
    EXPECT_NEAR(at().z - before.z, -walker->walkSpeed * 0.5f * std::cos(h), 0.1f);
}

TEST_F(Player, WithoutTurningItWalksRelativeToTheCameraAndFacesTheWay) {
    walker->turnWithX = false;
    Object& cam = create("Camera");
    cam.transform().setEulerAngles({0, 90, 0});  // looks along +X
    walker->camera = &cam;
    hold(Axis::WalkY, 1);
    frames(1);  // the camera is placed behind the player from now on
    run(1.0);
    EXPECT_GT(at().x, 2.5f);
    EXPECT_NEAR(walker->heading(), 90, 2);
    // The camera stays behind and above, looking at the player.
    const Vec3 c = cam.transform().position();
    EXPECT_NEAR(c.x, at().x - walker->cameraDistance, 0.3f);
    EXPECT_NEAR(c.y, walker->cameraHeight, 0.1f);
    EXPECT_GT(cam.transform().forward().x, 0.8f);
}

TEST_F(Player, TheLookInputTurnsTheAimAndTheCameraLooksTheWayItPoints) {
    Object& cam = create("Camera");
    walker->camera = &cam;
    // A mouse drag: 30 degrees right and 10 up, in one frame.
    runtime.input().addLook(30, 10);
    frames(1);
    EXPECT_NEAR(walker->heading(), 30, 0.5f);
    EXPECT_NEAR(walker->aimPitch(), 10, 0.01f);
    frames(3);
    EXPECT_NEAR(walker->heading(), 30, 0.5f) << "a drag turns once, not every frame";
    Vec3 origin, direction;
    walker->aimRay(origin, direction);
    EXPECT_NEAR(direction.y, std::sin(10 * kDegToRad), 1e-3f);
    EXPECT_GT(dot(cam.transform().forward(), direction), 0.99f) << "the camera looks along the aim";
    // A stick held up for a second, then far past the limit.
    hold(Axis::LookY, 1);
    run(1.0);
    EXPECT_FLOAT_EQ(walker->aimPitch(), walker->maxPitch);
    hold(Axis::LookY, 0);
    runtime.input().addLook(0, -500);
    frames(1);
    EXPECT_FLOAT_EQ(walker->aimPitch(), walker->minPitch);
}

TEST_F(Player, AWallBehindHoldsTheCameraInFrontOfIt) {
    Object& cam = create("Camera");
    walker->camera = &cam;
    frames(1);
    EXPECT_NEAR(cam.transform().position().z, -walker->cameraDistance, 0.3f) << "open ground: full distance";
    wall({-5, 0, -2.2f}, {5, 4, -1.8f});
    frames(2);
    const float z = cam.transform().position().z;
    EXPECT_GT(z, -1.8f + walker->cameraRadius * 0.9f) << "in front of the wall, not inside it";
    EXPECT_LT(z, 0.0f) << "still behind the player";
}

TEST_F(Player, FireAndReloadKeysWorkTheWeapon) {
    key(Action::Fire, true);
    run(0.5);
    const int automatic = gun->shotsFired();
    EXPECT_GE(automatic, 3);  // 8 rounds a second, held
    key(Action::Fire, false);
    gun->automatic = false;
    run(0.5);
    key(Action::Fire, true);
    run(0.5);
    EXPECT_EQ(gun->shotsFired(), automatic + 1);  // one per press
    key(Action::Fire, false);
    frames(1);
    EXPECT_LT(gun->magazine, gun->magazineSize);
    key(Action::Reload, true);
    frames(1);
    key(Action::Reload, false);
    EXPECT_TRUE(gun->reloading());
}

TEST_F(Player, SeatedInACarItNeitherWalksNorFiresNorIsHurt) {
    me->getComponent<CharacterController>()->setEnabled(false);
    hold(Axis::WalkY, 1);
    key(Action::Fire, true);
    health->takeDamage(30);
    run(0.5);
    EXPECT_NEAR(at().z, 0, 1e-4f);
    EXPECT_EQ(gun->shotsFired(), 0);
    EXPECT_FLOAT_EQ(health->health, 100);
}

TEST_F(Player, OutOfHealthItFallsThenStandsAgainBesideTheCar) {
    Object& car = create("Car");
    car.setTag("Player");
    car.transform().setPosition({10, 0, 4});
    health->takeDamage(60);
    EXPECT_FALSE(health->isDown());
    health->takeDamage(NAN);
    health->takeDamage(-5);
    EXPECT_FLOAT_EQ(health->health, 40);
    health->takeDamage(60);
    EXPECT_TRUE(health->isDown());
    EXPECT_FALSE(walker->canAct());
    run(health->fallSeconds + 0.1);
    EXPECT_LT(me->transform().up().y, 0.2f);  // lying on its back
    hold(Axis::WalkY, 1);
    run(0.5);
    EXPECT_NEAR(at().z, 0, 1e-3f);  // down: no walking
    hold(Axis::WalkY, 0);
    run(health->downSeconds);
    EXPECT_FALSE(health->isDown());
    EXPECT_FLOAT_EQ(health->health, health->maxHealth);
    EXPECT_NEAR(at().x, 7, 0.05f);
    EXPECT_NEAR(at().z, 4, 0.05f);
    EXPECT_GT(me->transform().up().y, 0.99f);  // upright
    EXPECT_EQ(health->deaths(), 1);
}

}  // namespace
}  // namespace shooter_test
