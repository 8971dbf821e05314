// The car on Bullet's raycast vehicle, driven through the real frame loop on a flat ground:
// torque decides acceleration, the maximum speed holds, the control flag cuts the input,
// steering turns the way the axes say, the player's pedals brake and reverse, a parked car
// does not roll down a slope, the tail lights brighten while braking, and the engine sound
// hears the revs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Renderer.h"
#include "kits/enginesound/EngineSound.h"
#include "kits/enginesound/RpmSource.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarLights.h"
#include "tests/kits/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

using kits::vehicle::CarController;
using kits::vehicle::DriveInput;

class CarDriving : public ::testing::Test, public VehicleFixture {
protected:
    float heading(const CarController& car) { return car.object().transform().eulerAngles().y; }
};

TEST_F(CarDriving, MoreTorqueReachesAHundredSooner) {
    ground();
    CarController& strong = car("Strong", {-20, 0.6f, 0});
    CarController& weak = car("Weak", {20, 0.6f, 0});
    for (CarController* c : {&strong, &weak}) c->setMaxSpeed(250);
    strong.setEngineTorque(470);
    weak.setEngineTorque(190);
    run(1.0);  // settle on the suspension

    double strongTime = -1, weakTime = -1;
    for (CarController* c : {&strong, &weak}) c->setDriverInput({.throttle = 1});
    for (double t = dt; t < 60 && weakTime < 0; t += dt) {
        frames(1);
        if (strongTime < 0 && strong.speedKmh() >= 100) strongTime = t;
        if (weakTime < 0 && weak.speedKmh() >= 100) weakTime = t;
    }
    ASSERT_GT(strongTime, 0);
    ASSERT_GT(weakTime, 0) << "190 N·m never reached 100 km/h";
    EXPECT_LT(strongTime, weakTime * 0.8) << "470 N·m: " << strongTime << " s, 190 N·m: " << weakTime << " s";
    // Forwards is +Z and reads as a positive speed; no car of either torque is a rocket.
    EXPECT_GT(strongTime, 2.5);
    EXPECT_GT(strong.object().transform().position().z, 40);
}

struct TopSpeedCase {
    float maxSpeed;
    float torque;
    float slope;  // degrees; positive is downhill ahead
};
void PrintTo(const TopSpeedCase& c, std::ostream* os) {
    *os << c.maxSpeed << " km/h on " << c.torque << " N·m, slope " << c.slope;
}
class TopSpeed : public ::testing::TestWithParam<TopSpeedCase> {};

TEST_P(TopSpeed, NeverMoreThanOnePercentOver) {
    const TopSpeedCase c = GetParam();
    VehicleFixture f;
    f.ground(200, 3200, c.slope);
    engine::Quat tilt = engine::Quat::angleAxis(c.slope, engine::Vec3::right());
    CarController& car = f.car("Car", tilt * engine::Vec3{0, 0.6f, -1500}, 0, tilt);
    car.setMaxSpeed(c.maxSpeed);
    car.setEngineTorque(c.torque);
    f.run(1.0);
    car.setDriverInput({.throttle = 1});
    float fastest = 0;
    for (int i = 0; i < 60 * 40; ++i) {
        f.frames(1);
        fastest = std::max(fastest, car.speedKmh());
    }
    EXPECT_LE(fastest, c.maxSpeed * 1.01f);
    // It does get there: the limit is what holds it, not a weak engine.
    EXPECT_GE(fastest, c.maxSpeed * 0.97f);
}

INSTANTIATE_TEST_SUITE_P(CarDriving, TopSpeed,
                         ::testing::Values(TopSpeedCase{120, 485, 0},   // a strong engine against a low limit
                                           TopSpeedCase{180, 190, 0},   // the weakest engine at its own limit
                                           TopSpeedCase{70, 300, 8}));  // downhill: gravity pushes past the engine

TEST_F(CarDriving, ControlFlagOffIgnoresThrottleAndBrakesToAStop) {
    ground();
    CarController& c = car("Player");
    c.setPlayerCar(true);
    c.canControl = false;
    runtime.input().setAxis(engine::Axis::Throttle, 1);
    run(3.0);
    EXPECT_LT(std::fabs(c.speedKmh()), 1.0f);
    EXPECT_LT(std::fabs(c.object().transform().position().z), 0.3f);

    c.canControl = true;
    run(4.0);
    EXPECT_GT(c.speedKmh(), 30.0f) << "the player's throttle drives the current player car";

    c.canControl = false;
    run(6.0);
    EXPECT_LT(std::fabs(c.speedKmh()), 0.5f) << "it comes to a stop under its brakes";
}

// The console writes a car's speed: the car then moves along its length at that speed.
TEST_F(CarDriving, ASpeedWrittenSetsTheCarMovingAlongItsLength) {
    ground();
    CarController& c = car("Player");
    run(0.5);
    c.setSpeedKmh(72);
    EXPECT_NEAR(c.speedKmh(), 72.0f, 0.5f);
    float z = c.object().transform().position().z;
    run(0.1);
    EXPECT_GT(c.object().transform().position().z - z, 1.5f) << "about 2 m in 0.1 s at 20 m/s";
    c.setSpeedKmh(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isfinite(c.speedKmh()));
}

TEST_F(CarDriving, PlayerBrakeAtAStandstillReverses) {
    ground();
    CarController& c = car("Player");
    c.setPlayerCar(true);
    run(1.0);
    runtime.input().setAxis(engine::Axis::Brake, 1);
    run(4.0);
    EXPECT_LT(c.speedKmh(), -10.0f);
    EXPECT_LT(c.object().transform().position().z, -3.0f);
    EXPECT_EQ(c.gear(), -1);
}

TEST_F(CarDriving, ACarParkedOnASlopeDoesNotRollAway) {
    const float slope = 8;  // a steep street
    ground(200, 200, slope);
    engine::Quat tilt = engine::Quat::angleAxis(slope, engine::Vec3::right());
    CarController& downhill = car("Downhill", tilt * engine::Vec3{-20, 0.6f, 0}, 0, tilt);
    CarController& uphill = car("Uphill", tilt * engine::Vec3{20, 0.6f, 0}, 180, tilt);
    run(1.0);  // settle on the suspension
    engine::Vec3 downhillAt = downhill.object().transform().position();
    engine::Vec3 uphillAt = uphill.object().transform().position();
    run(5.0);
    // Unbraked they would be 20 m down the road by now. Bullet's wheel brakes still let a
    // braked car creep a few centimetres a second on a slope this steep.
    EXPECT_LT(engine::distance(downhill.object().transform().position(), downhillAt), 0.5f);
    EXPECT_LT(engine::distance(uphill.object().transform().position(), uphillAt), 0.5f);
    EXPECT_LT(std::fabs(downhill.speedKmh()) + std::fabs(uphill.speedKmh()), 1.0f);
}

TEST_F(CarDriving, TailLightsBrightenWhileBrakingAndTheReversingLightsOnlyInReverse) {
    ground();
    CarController& c = car("Player");
    c.setPlayerCar(true);
    engine::Object& lamp = create("Taillight", &c.object());
    auto& lampRenderer = lamp.addComponent<engine::Renderer>();
    engine::Object& reversing = create("ReversingLight", &c.object());
    auto& reversingRenderer = reversing.addComponent<engine::Renderer>();
    auto& lights = c.object().addComponent<kits::vehicle::CarLights>();
    lights.brakeLights = {engine::Ref<engine::Object>(&lamp)};
    lights.reversingLights = {engine::Ref<engine::Object>(&reversing)};
    runtime.input().setAxis(engine::Axis::Throttle, 1);
    run(2.0);
    EXPECT_EQ(lampRenderer.materialName(), "taillight");
    EXPECT_EQ(reversingRenderer.materialName(), "reversing-light");
    runtime.input().setAxis(engine::Axis::Throttle, 0);
    runtime.input().setAxis(engine::Axis::Brake, 1);
    run(0.2);
    EXPECT_GT(c.speedKmh(), 1.0f);
    EXPECT_EQ(lampRenderer.materialName(), "taillight-brake");
    EXPECT_EQ(reversingRenderer.materialName(), "reversing-light") << "braking forwards is not reversing";
    // Held on at a standstill the pedal reverses: no brake light then, the reversing light on.
    run(4.0);
    EXPECT_LT(c.speedKmh(), -5.0f);
    EXPECT_EQ(lampRenderer.materialName(), "taillight");
    EXPECT_EQ(reversingRenderer.materialName(), "reversing-light-lit");
    // Forwards again: the throttle first brakes the backward roll, then drives on in first.
    runtime.input().setAxis(engine::Axis::Brake, 0);
    runtime.input().setAxis(engine::Axis::Throttle, 1);
    run(3.0);
    EXPECT_GT(c.speedKmh(), 5.0f);
    EXPECT_EQ(reversingRenderer.materialName(), "reversing-light");
}

TEST_F(CarDriving, SteeringRightTurnsTowardsPlusXAndTheMultiplierTightensIt) {
    ground();
    CarController& wide = car("Wide", {-30, 0.6f, 0});
    CarController& tight = car("Tight", {30, 0.6f, 0});
    wide.setSteerMultiplier(0.5f);
    tight.setSteerMultiplier(1.0f);
    run(1.0);
    for (CarController* c : {&wide, &tight}) c->setDriverInput({.throttle = 0.3f, .steer = 1});
    run(2.5);
    // Headings in degrees, 0 along +Z, growing towards +X.
    float w = heading(wide), t = heading(tight);
    EXPECT_GT(w, 5.0f);
    EXPECT_LT(w, 180.0f);
    EXPECT_GT(t, w * 1.3f);
    EXPECT_GT(tight.object().transform().position().x, 31.0f);
}

TEST_F(CarDriving, EngineSoundHearsTheCarsRevsAndLoad) {
    ground();
    CarController& c = car("Car");
    auto& sound = create("Engines", &c.object()).addComponent<kits::enginesound::EngineSound>();
    const kits::enginesound::RpmSource* source = sound.rpmSource();
    ASSERT_EQ(source, static_cast<const kits::enginesound::RpmSource*>(&c));
    run(1.0);
    float idle = source->engineRpm();
    EXPECT_LT(source->engineLoad(), 0.05f);
    c.setDriverInput({.throttle = 1});
    run(1.0);
    EXPECT_GT(source->engineRpm(), idle * 2);
    EXPECT_GT(source->engineLoad(), 0.8f);
}

}  // namespace
}  // namespace vehicle_test
