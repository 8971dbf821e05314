// A car's settings on their own, with no car built: the tuned values stay within what the
// car's sums can take, and the steering lock and braking figures follow from them.
#include <gtest/gtest.h>

#include <limits>

#include "kits/vehicle/CarSettings.h"

namespace {

using kits::vehicle::CarSettings;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Tuned {
    const char* name;
    void (CarSettings::*set)(float);
    float (CarSettings::*get)() const;
    float highest;
};

void PrintTo(const Tuned& t, std::ostream* os) { *os << t.name; }

class TunedValue : public testing::TestWithParam<Tuned> {};

TEST_P(TunedValue, StaysWithinItsRangeAndKeepsItsValueForANumberThatIsNone) {
    const Tuned& t = GetParam();
    CarSettings s;
    (s.*t.set)(5.0f);
    EXPECT_EQ((s.*t.get)(), 5.0f) << "within range";
    (s.*t.set)(kNaN);
    EXPECT_EQ((s.*t.get)(), 5.0f) << "not a number";
    (s.*t.set)(kInf);
    EXPECT_EQ((s.*t.get)(), 5.0f) << "infinite";
    (s.*t.set)(-5.0f);
    EXPECT_EQ((s.*t.get)(), 0.0f) << "below range";
    (s.*t.set)(t.highest * 2);
    EXPECT_EQ((s.*t.get)(), t.highest) << "above range";
}

INSTANTIATE_TEST_SUITE_P(
    CarSettings, TunedValue,
    testing::Values(Tuned{"maxSpeed", &CarSettings::setMaxSpeed, &CarSettings::maxSpeed, 1000},
                    Tuned{"engineTorque", &CarSettings::setEngineTorque, &CarSettings::engineTorque, 100000},
                    Tuned{"brakeTorque", &CarSettings::setBrakeTorque, &CarSettings::brakeTorque, 1000000},
                    Tuned{"steerMultiplier", &CarSettings::setSteerMultiplier, &CarSettings::steerMultiplier, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarSettings, TheSteeringLockNarrowsWithSpeedAndTheMultiplierScalesIt) {
    CarSettings s;
    s.steerAngle = 30;
    s.highSpeedSteerAngle = 10;
    s.steerFadeSpeed = 100;
    EXPECT_FLOAT_EQ(s.steerLockAt(0), 30);
    EXPECT_FLOAT_EQ(s.steerLockAt(50), 20);
    EXPECT_FLOAT_EQ(s.steerLockAt(-50), 20) << "reversing as fast";
    EXPECT_FLOAT_EQ(s.steerLockAt(400), 10) << "no narrower past the fade speed";
    s.setSteerMultiplier(3);
    EXPECT_FLOAT_EQ(s.steerLockAt(0), 60) << "never past 60 degrees";
    s.steerFadeSpeed = 0;
    EXPECT_FLOAT_EQ(s.steerLockAt(0), 30) << "no fade: the high-speed lock throughout";
}

TEST(CarSettings, TheBrakesStopAsHardAsTheTyresLetThem) {
    CarSettings s;
    s.wheelRadius = 0.3f;
    s.tyreGrip = 1.0f;
    s.setBrakeTorque(3000);
    // 3000 N·m on 0.3 m wheels: 10 kN, on 2000 kg 5 m/s², short of the tyres' 9.81.
    EXPECT_FLOAT_EQ(s.brakingDecelerationOf(2000), 5.0f);
    EXPECT_NEAR(s.brakeReserveOf(2000), 5.0f / 9.81f, 1e-6f);
    // On a tenth of the mass the tyres are the limit, and the brakes outdo them twice over.
    EXPECT_FLOAT_EQ(s.brakingDecelerationOf(500), 9.81f);
    EXPECT_NEAR(s.brakeReserveOf(500), 20.0f / 9.81f, 1e-5f);
    // Grip beyond 1.2 brakes no harder.
    s.tyreGrip = 3.0f;
    EXPECT_FLOAT_EQ(s.brakingDecelerationOf(200), 9.81f * 1.2f);
}

}  // namespace
