// The gearbox on its own: on a steady run up to top speed it changes up through every gear
// once each (no hunting), the engine never passes its limiter, and pulling away in first
// the clutch lets the engine rise with the throttle.
#include <gtest/gtest.h>

#include <algorithm>

#include "kits/vehicle/Drivetrain.h"

namespace vehicle_test {
namespace {

using kits::vehicle::Drivetrain;

TEST(Drivetrain, ChangesUpOnceThroughEachGearOnTheWayToTopSpeed) {
    Drivetrain d;
    const float maxKmh = 250;
    int changes = 0, gear = d.gear();
    float highest = 0;
    for (float kmh = 0; kmh <= maxKmh; kmh += 0.05f) {
        Drivetrain::Output out = d.update({.wheelSpeed = kmh / 3.6f,
                                           .throttle = 1,
                                           .reverse = false,
                                           .peakTorque = 300,
                                           .maxSpeedKmh = maxKmh,
                                           .wheelRadius = 0.34f},
                                          0.02f);
        if (d.gear() != gear) {
            EXPECT_EQ(d.gear(), gear + 1) << "at " << kmh << " km/h";
            gear = d.gear();
            ++changes;
        }
        highest = std::max(highest, out.rpm);
        if (!d.shifting()) {
            EXPECT_GT(out.wheelForce, 0) << "no drive at " << kmh << " km/h in gear " << gear;
        }
    }
    EXPECT_EQ(changes, static_cast<int>(d.settings().gears.size()) - 1);
    EXPECT_LE(highest, d.settings().redlineRpm * 1.02f);
}

TEST(Drivetrain, EngineRisesWithTheThrottleWhenPullingAway) {
    Drivetrain idle, floored;
    Drivetrain::Inputs in{.wheelSpeed = 0.2f,
                          .throttle = 0,
                          .reverse = false,
                          .peakTorque = 300,
                          .maxSpeedKmh = 200,
                          .wheelRadius = 0.34f};
    for (int i = 0; i < 50; ++i) idle.update(in, 0.02f);
    in.throttle = 1;
    Drivetrain::Output out;
    for (int i = 0; i < 50; ++i) out = floored.update(in, 0.02f);
    EXPECT_NEAR(idle.rpm(), idle.settings().idleRpm, 10);
    EXPECT_GT(floored.rpm(), idle.rpm() * 2);
    EXPECT_GT(out.load, 0.9f);
    EXPECT_LT(idle.load(), 0.01f);
}

}  // namespace
}  // namespace vehicle_test
