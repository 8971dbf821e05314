// The car against the zombies' bodies: run-overs on real physics and at the speed threshold,
// the trigger volume, the limb colliders by driving and walking, and ZombieRagdoll.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/zombies/ZombieRagdoll.h"
#include "tests/game/zombies/HuntScene.h"

using namespace engine;
using namespace hunt_test;
using game::shared::ZombieCOUNT;

namespace {

// Works only for a car built by car(): parkedCar() adds no BoxCollider, so there would be nothing
// here to dereference.
Collider& bodyOf(kits::vehicle::CarController& car) { return *car.object().getComponent<BoxCollider>(); }

struct SpeedCase {
    float kmh;
    bool counted;
};
// GoogleTest finds this overload through the argument's type and prints the speed for a case
// instead of its raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.kmh << " km/h"; }

class RunOverSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The car stays 20 m away and the contact is delivered by hand, so no impact on the way can shift
// the speed across the threshold.
TEST_P(RunOverSpeed, CountsFromTenKilometresAnHourAndKnocksTheZombieDown) {
    HuntScene f;
    auto& car = f.car({0, 0.6f, -20});
    Object& z = f.zombie({0, 0, 0});
    auto& spawn = *z.getComponent<game::zombieSpawn>();
    f.frames(30);
    // Set after the settling frames, because a physics step could change the velocity again. For
    // 10 km/h the search in setSpeed ends on the smallest velocity that reads 10 or more, so
    // rounding cannot push the edge case below the threshold.
    HuntScene::setSpeed(car, GetParam().kmh);
    // The contact as the engine reports it: after a step that began at this speed.
    spawn.fixedUpdate();
    spawn.onCollisionEnter(bodyOf(car));
    EXPECT_EQ(ZombieCOUNT, GetParam().counted ? 1 : 0);
    EXPECT_EQ(HuntScene::isDown(z), GetParam().counted);
    // The count, the disabled controller and the stopped animator go together; below the threshold
    // none of them changes.
    EXPECT_EQ(z.getComponent<Animator>()->enabled(), !GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(RunOver, RunOverSpeed,
                         ::testing::Values(SpeedCase{9.9f, false},  // just too slow
                                           SpeedCase{10.0f, true},  // exactly 10 qualifies
                                           SpeedCase{60.0f, true}));

TEST(RunOver, OtherBodiesAndASecondHitCountNothing) {
    HuntScene f;
    auto& car = f.car({0, 0.6f, -20});
    Object& z = f.zombie({0, 0, 0});
    Object& walker = f.walker({5, 0, 5});
    auto& spawn = *z.getComponent<game::zombieSpawn>();
    f.frames(30);
    HuntScene::setSpeed(car, 40);
    spawn.fixedUpdate();
    // The walker carries the tag "Player1", not "Player", so its collider must be passed over even
    // while the car is set to 40 km/h.
    spawn.onCollisionEnter(*walker.getComponent<CharacterController>());
    EXPECT_EQ(ZombieCOUNT, 0) << "only the car's tag runs zombies down";
    spawn.onCollisionEnter(bodyOf(car));
    spawn.onCollisionEnter(bodyOf(car));
    EXPECT_EQ(ZombieCOUNT, 1) << "the second collision finds the controller already disabled";
}

TEST(RunOver, DrivingThroughARowDownsAndCountsEachZombieHitAndTheCarKeepsGoing) {
    HuntScene f;
    auto& car = f.car({0, 0.6f, -25});
    // The row stands on the car's line, x = 0. The fourth zombie, at x = 6, is far beyond the
    // car's half width of 0.9 and serves as the control.
    Object* row[] = {&f.zombie({0, 0, -10}), &f.zombie({0, 0, 0}), &f.zombie({0, 0, 10})};
    Object& aside = f.zombie({6, 0, 0});
    f.frames(30);
    car.object().getComponent<Rigidbody>()->setVelocity({0, 0, 12});  // about 43 km/h
    // From z = -25 to 20 is 45 m, 3.75 s at a steady 12 m/s; the 6 s limit leaves room for what
    // the hits cost.
    ASSERT_TRUE(f.runUntil(6, [&] { return car.object().transform().position().z > 20; }))
        << "stuck at z = " << car.object().transform().position().z;
    int down = 0;
    for (Object* z : row) down += HuntScene::isDown(*z);
    EXPECT_EQ(down, 3);
    EXPECT_EQ(ZombieCOUNT, down) << "one kill for each zombie hit";
    EXPECT_FALSE(HuntScene::isDown(aside));
    EXPECT_GT(car.speedKmh(), 25) << "each zombie takes only its share of the car's momentum";
}

TEST(RunOver, ALimbSwungOutOfTheCapsuleIsTheZombieToo) {
    HuntScene f;
    auto& car = f.car({1.5f, 0.6f, -20});
    Object& z = f.zombie({0, 0, 0});
    f.frames(2);
    // The right leg held out sideways to x = 0.7: the car's left side (x = 0.6) meets it and
    // passes clear of the capsule (x = 0.3).
    z.getComponent<Animator>()->setEnabled(false);
    Object* leg = findLimbs(z)[static_cast<size_t>(Limb::UpperLegR)];
    // A leg hanging along -Y turned 90 degrees about Z points to +X, the side the car passes on.
    // The animator has to be off by now, since a running one could pose the leg again.
    leg->transform().setLocalRotation(Quat::angleAxis(90, Vec3{0, 0, 1}));
    f.frames(30);
    car.object().getComponent<Rigidbody>()->setVelocity({0, 0, 12});
    f.run(3);
    EXPECT_EQ(ZombieCOUNT, 1);
    EXPECT_TRUE(HuntScene::isDown(z));
    // At a steady 12 m/s the car would go 36 m in 3 s, from -20 to 16, so the leg may cost it
    // about 6 m at most.
    EXPECT_GT(car.object().transform().position().z, 10) << "it ploughed on";
}

TEST(RunOver, ALimbTheCarTouchesTooSlowlyToRunItOverStillMakesTheBodyGoLimp) {
    HuntScene f;
    auto& car = f.car({1.5f, 0.6f, -6});
    Object& z = f.zombie({0, 0, 0});
    z.getComponent<NavAgent>()->setEnabled(false);
    f.frames(2);
    z.getComponent<Animator>()->setEnabled(false);
    Object* leg = findLimbs(z)[static_cast<size_t>(Limb::UpperLegR)];
    leg->transform().setLocalRotation(Quat::angleAxis(90, Vec3{0, 0, 1}));
    // The limp-body rule switches an animator of its own, so the leg stays held out.
    auto& limp = z.addComponent<game::ZombieRagdoll>();
    auto& body = f.create("Body").addComponent<Animator>();
    limp.anim = &body;
    f.frames(30);
    // The car's front starts near z = -3.9 and needs about 2 s to reach the leg near z = 0, inside
    // the 4 s limit below.
    car.object().getComponent<Rigidbody>()->setVelocity({0, 0, 2});  // 7.2 km/h
    ASSERT_TRUE(f.runUntil(4, [&] { return !body.enabled(); })) << "only the leg was touched";
    EXPECT_EQ(ZombieCOUNT, 0) << "too slow for a run-over";
    // One touch, two rules: ZombieRagdoll stops its animator at 7.2 km/h, while the run-over needs
    // 10 and leaves the controller and the count alone.
    EXPECT_FALSE(HuntScene::isDown(z));
}

struct HuntVolume : HuntScene {
    // A zombie at the origin with a 3 m trigger volume round it on its own object.
    Object& zombieWithVolume() {
        Object& z = zombie({0, 0, 0});
        // Added after zombie() has filled allbox from the limbs, so limbsOf() does not report this
        // box.
        auto& box = z.addComponent<BoxCollider>();
        box.setSize({3, 2, 3});
        box.setCenter({0, 1, 0});
        // As a trigger the box reports the car's overlap without blocking it; a solid one would
        // stop the car 1.5 m short of the zombie.
        box.setIsTrigger(true);
        z.addComponent<game::TrigZombieDeath>();
        return z;
    }
};

TEST(TriggerVolume, DownsTheZombieBeforeTheBodyHitSoItIsNotCountedAndStandsItUpAfter) {
    HuntVolume f;
    auto& car = f.car({0, 0.6f, -20});
    Object& z = f.zombieWithVolume();
    f.frames(30);
    car.object().getComponent<Rigidbody>()->setVelocity({0, 0, 12});
    ASSERT_TRUE(f.runUntil(3, [&] { return HuntScene::isDown(z); }));
    const float entered = car.object().transform().position().z;
    // The car's front is 2.1 m ahead of its centre. It meets the volume's edge at z = -1.5 with
    // the centre near -3.6, but the capsule of radius 0.3 only near -2.4, so a centre below -2.5
    // shows that the volume acted first.
    EXPECT_LT(entered, -2.5f) << "downed as the car reached the volume, before the body";
    ASSERT_TRUE(f.runUntil(3, [&] { return !HuntScene::isDown(z); }));
    EXPECT_GT(car.object().transform().position().z, 2.5f) << "up again once the car has left";
    EXPECT_EQ(ZombieCOUNT, 0);
}

TEST(TriggerVolume, TooSlowAnEntryLeavesTheZombieUp) {
    HuntVolume f;
    auto& car = f.car({0, 0.6f, -5});
    Object& z = f.zombieWithVolume();
    f.frames(30);
    car.object().getComponent<Rigidbody>()->setVelocity({0, 0, 2});  // 7.2 km/h
    // In 1.5 s at 2 m/s the front can go from -2.9 to about 0.1, well past the volume's edge at
    // -1.5, so it is the low speed that spares the zombie and not a missing contact.
    f.run(1.5);
    EXPECT_FALSE(HuntScene::isDown(z));
    EXPECT_EQ(ZombieCOUNT, 0);
}

// Borrowed pointers to components the scene owns; use them only while the zombie exists.
struct Limbs {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
};

Limbs limbsOf(Object& z) {
    auto& spawn = *z.getComponent<game::zombieSpawn>();
    Limbs l;
    // Boxes go in before capsules, so front() and back() come from different ends of the body's
    // collider lists.
    for (auto& b : spawn.allbox) l.colliders.push_back(b.get());
    for (auto& c : spawn.allcps) l.colliders.push_back(c.get());
    for (auto& r : spawn.Allrigid) l.bodies.push_back(r.get());
    return l;
}

TEST(LimbColliders, OffWhileThePlayerWalksOnWhileItDrivesAndADownZombieEndsEachFrameUnderPhysics) {
    HuntScene f;
    auto& car = f.parkedCar({30, 0, 0});
    Object& up = f.zombie({0, 0, 0});
    Object& down = f.zombie({5, 0, 0});
    f.frames(2);
    // Guards the loops below, which would pass without checking anything if the lists were empty.
    ASSERT_EQ(limbsOf(up).colliders.size(), 11u);
    // isDown() reads just this flag, so switching it by hand gives a downed zombie without a hit
    // or a kill.
    HuntScene::controllerOf(down).setEnabled(false);

    car.canControl = false;
    f.frames(2);
    for (Object* z : {&up, &down})
        for (Collider* c : limbsOf(*z).colliders) EXPECT_FALSE(c->enabled()) << c->object().name();

    car.canControl = true;
    f.frames(2);
    for (Object* z : {&up, &down})
        for (Collider* c : limbsOf(*z).colliders) EXPECT_TRUE(c->enabled()) << c->object().name();
    for (Rigidbody* b : limbsOf(up).bodies) EXPECT_TRUE(b->isKinematic());
    // The downed zombie's bodies must be left to physics with the low drag, while those of the
    // standing one stay kinematic and follow its pose.
    for (Rigidbody* b : limbsOf(down).bodies) {
        EXPECT_FALSE(b->isKinematic());
        EXPECT_FLOAT_EQ(b->drag(), 0.02f);
    }
    EXPECT_TRUE(up.getComponent<NavAgent>()->enabled());
    EXPECT_FALSE(down.getComponent<NavAgent>()->enabled());
}

TEST(LimbColliders, WithNoCurrentCarTheyAreLeftAsTheyAreAndTheAgentIsStillSwitchedOn) {
    HuntScene f;
    Object& z = f.zombie({0, 0, 0});
    f.frames(1);
    // One collider is switched off and the one at the other end of the list stays on, so a rule
    // that forced either state would be caught.
    Collider* head = limbsOf(z).colliders.back();
    head->setEnabled(false);
    z.getComponent<NavAgent>()->setEnabled(false);
    f.frames(1);
    EXPECT_FALSE(head->enabled());
    EXPECT_TRUE(limbsOf(z).colliders.front()->enabled());
    EXPECT_TRUE(z.getComponent<NavAgent>()->enabled());
}

TEST(ZombieRagdoll, TheCarAtAnySpeedSwitchesTheAnimatorOffForThreeSeconds) {
    HuntScene f;
    auto& car = f.parkedCar({30, 0, 0});
    // parkedCar() has no collider, and the hook needs one to be handed. This car reads 0 km/h,
    // which shows that the rule has no minimum speed.
    car.object().addComponent<BoxCollider>();
    Object& walker = f.walker({20, 0, 0});
    Object& figure = f.create("Figure");
    auto& anim = figure.addComponent<Animator>();
    auto& limp = figure.addComponent<game::ZombieRagdoll>();
    limp.anim = &anim;
    f.frames(1);
    limp.onCollisionEnter(*walker.getComponent<CharacterController>());
    EXPECT_TRUE(anim.enabled()) << "only the car's tag";
    limp.onCollisionEnter(*car.object().getComponent<BoxCollider>());
    EXPECT_FALSE(anim.enabled());
    f.run(2.9);
    EXPECT_FALSE(anim.enabled());
    // 2.9 s and then 3.1 s bracket the three seconds, so the exact frame on which the timer ends
    // does not matter.
    f.run(0.2);
    EXPECT_TRUE(anim.enabled());
}

}  // namespace
