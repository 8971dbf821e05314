// The current player car: registered the moment a player car becomes live, gone when it is
// hidden or destroyed (falling back to the last one still live), and described for the
// console's `vehicle` command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/Dashboard.h"
#include "kits/vehicle/TuningStore.h"
#include "kits/vehicle/VehicleManager.h"
#include "tests/kits/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

using kits::vehicle::CarController;
using kits::vehicle::currentPlayerCar;

class PlayerCar : public ::testing::Test, public VehicleFixture {
protected:
    // The flag goes on after car() has built the controller, so the car registers inside
    // setPlayerCar(true) and the car made last becomes the current one.
    CarController& playerCar(const char* name, float x) {
        CarController& c = car(name, {x, 0.6f, 0});
        c.setPlayerCar(true);
        return c;
    }
};

// Each step changes which player cars are live and reads the current one with no frame run in
// between, except after the destroy. B, registered after A, is current first; hiding B gives A,
// and hiding both gives null.
TEST_F(PlayerCar, ShownCarIsCurrentAtOnceAndHiddenOneStopsBeingIt) {
    ground();
    EXPECT_EQ(currentPlayerCar(runtime), nullptr);
    EXPECT_TRUE(kits::vehicle::describeCurrentPlayerCar(runtime).is_null());

    CarController& a = playerCar("A", -10);
    CarController& b = playerCar("B", 10);
    CarController& ai = car("Opponent", {0, 0.6f, 20});  // not a player car: never current
    EXPECT_EQ(currentPlayerCar(runtime), &b);

    // The garage's step: hide one, show another, read the figures in the same call.
    b.object().hide();
    EXPECT_EQ(currentPlayerCar(runtime), &a) << "falls back to the last one still live";
    a.object().hide();
    EXPECT_EQ(currentPlayerCar(runtime), nullptr);
    b.object().show();
    EXPECT_EQ(currentPlayerCar(runtime), &b);
    // B is still live here, so A taking over shows that the car shown last wins, whatever the
    // order in which they were created.
    a.object().show();
    EXPECT_EQ(currentPlayerCar(runtime), &a);

    // Hiding a parent takes the car out too; disabling the controller does as well.
    engine::Object& stand = create("Stand");
    // A is not hidden itself from here on: only its parent is, and that alone must hand the place
    // back to B.
    a.object().setParent(&stand);
    stand.hide();
    EXPECT_EQ(currentPlayerCar(runtime), &b);
    b.setEnabled(false);
    EXPECT_EQ(currentPlayerCar(runtime), nullptr);
    b.setEnabled(true);
    EXPECT_EQ(currentPlayerCar(runtime), &b);

    // A still sits under the hidden stand and the opponent is no player car, so once B is
    // destroyed there is nothing to fall back to.
    scene().destroy(b.object());
    frames(1);
    EXPECT_EQ(currentPlayerCar(runtime), nullptr);
    EXPECT_NE(&ai, currentPlayerCar(runtime));
}

TEST_F(PlayerCar, DescribesTheCurrentCarForTheConsole) {
    ground();
    CarController& c = playerCar("Priora", 5);
    // Tuning is set after playerCar() because registering loads stored values over the car's own.
    c.setMaxSpeed(255);
    c.setEngineTorque(301);
    c.setBrakeTorque(5000);
    c.canControl = false;
    // The wheels start about 0.1 m above the road, so the car gets half a second to drop and
    // settle before its speed and position are read, both with a tolerance.
    run(0.5);
    nlohmann::json j = kits::vehicle::describeCurrentPlayerCar(runtime);
    EXPECT_EQ(j["path"], "/Priora");
    EXPECT_EQ(j["name"], "Priora");
    EXPECT_FLOAT_EQ(j["maxSpeed"].get<float>(), 255);
    EXPECT_FLOAT_EQ(j["engineTorque"].get<float>(), 301);
    EXPECT_FLOAT_EQ(j["brakeTorque"].get<float>(), 5000);
    EXPECT_EQ(j["canControl"], false);
    EXPECT_NEAR(j["speedKmh"].get<float>(), 0, 1);
    EXPECT_NEAR(j["position"][0].get<float>(), 5, 0.05);
    EXPECT_EQ(kits::vehicle::currentPlayerCarObject(runtime), &c.object());
}

TEST_F(PlayerCar, RegisteringLoadsTheTuningStoredUnderItsName) {
    ground();
    // The store has to be filled before setPlayerCar(true), the call that loads it; the brake
    // torque is left out on purpose to see the car's 4000 survive.
    prefs().setFloat("Uaz_MaximumSpeed", 170);
    prefs().setFloat("Uaz_MaximumTorque", 360);
    CarController& c = car("Uaz");
    c.setMaxSpeed(120);
    c.setEngineTorque(200);
    c.setBrakeTorque(4000);
    EXPECT_FLOAT_EQ(c.maxSpeed(), 120) << "not a player car yet: nothing loaded";
    c.setPlayerCar(true);
    EXPECT_FLOAT_EQ(c.maxSpeed(), 170);
    EXPECT_FLOAT_EQ(c.engineTorque(), 360);
    EXPECT_FLOAT_EQ(c.brakeTorque(), 4000) << "nothing stored: keeps its own";
}

TEST_F(PlayerCar, DashboardNeedleFollowsTheCurrentCar) {
    ground();
    auto& dash = create("Speedometer").addComponent<kits::vehicle::Dashboard>();
    CarController& c = playerCar("Player", 0);
    runtime.input().setAxis(engine::Axis::Throttle, 1);
    float biggestStep = 0, last = 0;
    // Frames run one by one so that the change between neighbouring frames can be measured; fabs
    // counts a drop as well as a rise. Under the 3 km/h limit checked below, reaching 40 km/h
    // takes at least 14 frames.
    for (int i = 0; i < 60 * 4; ++i) {
        frames(1);
        biggestStep = std::max(biggestStep, std::fabs(dash.speedKmh - last));
        last = dash.speedKmh;
    }
    // With the throttle released the car stops gaining speed, which lets the needle close the gap
    // before the two are compared.
    runtime.input().setAxis(engine::Axis::Throttle, 0);
    run(1.5);
    EXPECT_GT(c.speedKmh(), 40.0f);
    EXPECT_NEAR(dash.speedKmh, c.speedKmh(), 1.5f) << "settled on the car's speed";
    EXPECT_LT(biggestStep, 3.0f) << "km/h in one frame: a needle, not a jump";

    c.object().hide();
    // The needle starts this fall from above 38.5 km/h, as the car does over 40 and the two differ
    // by less than 1.5.
    run(2.0);
    EXPECT_LT(dash.speedKmh, 0.5f) << "no player car: the needle falls back";
}

}  // namespace
}  // namespace vehicle_test
