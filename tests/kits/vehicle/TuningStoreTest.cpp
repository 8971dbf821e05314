// Saved tuning: under the car's name with its suffixes, restored by a load, other cars'
// keys left alone, and a missing or unusable entry keeping the car's own value.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/vehicle/CarController.h"
#include "kits/vehicle/TuningStore.h"
#include "tests/kits/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

using kits::vehicle::CarController;

class Tuning : public ::testing::Test, public VehicleFixture {};

TEST_F(Tuning, SaveThenLoadRestoresTheValuesAndLeavesOtherCarsAlone) {
    prefs().setFloat("Lambo_MaximumSpeed", 333);
    prefs().setFloat("Lambo_MaximumTorque", 444);
    CarController& c = car("Oka");
    c.setMaxSpeed(400);
    c.setEngineTorque(470);
    c.setBrakeTorque(7000);
    kits::vehicle::saveTuning(prefs(), c);
    EXPECT_FLOAT_EQ(prefs().getFloat("Oka_MaximumSpeed", 0), 400);
    EXPECT_FLOAT_EQ(prefs().getFloat("Oka_MaximumTorque", 0), 470);
    EXPECT_FLOAT_EQ(prefs().getFloat("Oka_BrakeTorque", 0), 7000);

    c.setMaxSpeed(180);
    c.setEngineTorque(190);
    c.setBrakeTorque(3000);
    kits::vehicle::loadTuning(prefs(), c);
    EXPECT_FLOAT_EQ(c.maxSpeed(), 400);
    EXPECT_FLOAT_EQ(c.engineTorque(), 470);
    EXPECT_FLOAT_EQ(c.brakeTorque(), 7000);
    EXPECT_FLOAT_EQ(prefs().getFloat("Lambo_MaximumSpeed", 0), 333);
    EXPECT_FLOAT_EQ(prefs().getFloat("Lambo_MaximumTorque", 0), 444);
    EXPECT_FALSE(prefs().hasKey("Oka")) << "the bare name is the game's engine-model key";
}

TEST_F(Tuning, MissingOrUnusableEntriesKeepTheCarsValues) {
    CarController& c = car("Vaz");
    c.setMaxSpeed(195);
    c.setEngineTorque(235);
    c.setSteerMultiplier(1.5f);
    prefs().setFloat("Vaz_MaximumTorque", -50);  // a store edited by hand
    prefs().setInt("Vaz_BrakeTorque", 9000);     // written as an integer: still a value
    kits::vehicle::loadTuning(prefs(), c);
    EXPECT_FLOAT_EQ(c.maxSpeed(), 195);
    EXPECT_FLOAT_EQ(c.engineTorque(), 235);
    EXPECT_FLOAT_EQ(c.brakeTorque(), 9000);
    EXPECT_FLOAT_EQ(c.steerMultiplier(), 1.5f);
}

}  // namespace
}  // namespace vehicle_test
