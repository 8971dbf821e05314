// The holders' checks on a real frame loop: waking by distance, the car on top of a holder,
// and the removal of a zombie found down.
#include <gtest/gtest.h>

#include "tests/game/zombies/HuntScene.h"

using namespace engine;
using namespace hunt_test;

namespace {

struct WakeCase {
    float distance;
    bool awake;
};
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.distance << " units away"; }

class WakeDistance : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeDistance, TheCheckTwoSecondsInHidesTheZombieFromOneHundredFiftyUnitsOn) {
    HuntScene f(200);
    Object& player = f.create("Player");
    player.transform().setPosition({GetParam().distance, 0, 0});
    auto& h = f.holder({0, 0, 0}, &player);
    Object& z = *h.zombieobj.get();
    z.setActive(!GetParam().awake);  // the opposite of what the check will decide
    f.run(1.9);
    EXPECT_EQ(z.activeSelf(), !GetParam().awake) << "no check before 2 s";
    f.run(0.2);
    EXPECT_FLOAT_EQ(h.distance, GetParam().distance);
    EXPECT_EQ(z.activeSelf(), GetParam().awake);
}

INSTANTIATE_TEST_SUITE_P(Holder, WakeDistance,
                         ::testing::Values(WakeCase{150, false},  // asleep at exactly 150
                                           WakeCase{149, true},   // awake just inside
                                           WakeCase{400, false}));

TEST(Holder, ChecksRunTwoSecondsInThenEveryThreeSeconds) {
    HuntScene f;
    Object& player = f.create("Player");
    auto& h = f.holder({0, 0, 0}, &player);
    std::vector<double> checks;
    float last = -1;
    for (int i = 0; i < static_cast<int>(12 / f.dt); ++i) {
        // A new distance every frame, so each check leaves a different one behind.
        player.transform().setPosition({static_cast<float>(i), 0, 0});
        f.frames(1);
        if (h.distance != last && h.distance != 0) checks.push_back(f.runtime.time().time);
        last = h.distance;
    }
    // Each wait ends on the first frame at or after its time, so a check may come a frame or
    // two late; the lateness does not build up beyond that per wait.
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_NEAR(checks[0], 2, 0.05);
    for (size_t i = 1; i < checks.size(); ++i) EXPECT_NEAR(checks[i] - checks[i - 1], 3, 0.05);
}

TEST(Holder, TheCarExactlyTwoUnitsAwayStopsTheAgentAndZombieSpawnRestartsItNextFrame) {
    HuntScene f;
    Object& player = f.create("Player");
    auto& car = f.parkedCar({2, 0, 0});
    auto& h = f.holder({0, 0, 0}, &player);
    NavAgent& agent = *h.zombieobj->getComponent<NavAgent>();
    ASSERT_TRUE(f.runUntil(2.1, [&] { return !agent.enabled(); })) << "off at the end of the check's frame";
    EXPECT_NEAR(f.runtime.time().time, 2.0, 0.05);
    f.frames(1);
    EXPECT_TRUE(agent.enabled()) << "zombieSpawn switches it on in the next frame";

    // Further than 2 units the check itself switches an agent that is off back on.
    car.object().transform().setPosition({2.01f, 0, 0});
    h.zombieobj->getComponent<game::zombieSpawn>()->setEnabled(false);
    agent.setEnabled(false);
    f.run(3.2);
    EXPECT_TRUE(agent.enabled());
}

TEST(Holder, AZombieFoundDownGoesFiveSecondsAfterThatCheckEvenIfItStoodUp) {
    HuntScene f;
    Object& player = f.create("Player");
    f.parkedCar({40, 0, 0});
    auto& h = f.holder({0, 0, 0}, &player);
    Ref<Object> holder = &h.object();
    Object& z = *h.zombieobj.get();
    f.run(1.5);
    HuntScene::controllerOf(z).setEnabled(false);  // knocked down by its trigger volume
    f.run(1.0);                                    // the 2 s check finds it down
    HuntScene::controllerOf(z).setEnabled(true);   // the car leaves: up again
    f.run(4.4);
    EXPECT_TRUE(holder.get()) << "4.9 s after the check";
    f.run(0.2);
    EXPECT_FALSE(holder.get()) << "holder and zombie removed";
}

TEST(Holder, WithNoCarTheWakeCheckAndTheRemovalStillRunAndAHiddenDownZombieStillGoes) {
    HuntScene f;
    Object& player = f.create("Player");
    player.transform().setPosition({200, 0, 0});
    auto& h = f.holder({0, 0, 0}, &player);
    Ref<Object> holder = &h.object();
    Object& z = *h.zombieobj.get();
    f.run(1.0);
    HuntScene::controllerOf(z).setEnabled(false);
    f.run(1.1);
    EXPECT_FALSE(z.activeSelf()) << "asleep: the wake check runs without a car";
    f.run(5.0);
    EXPECT_FALSE(holder.get()) << "the hidden down zombie is removed all the same";
}

}  // namespace
