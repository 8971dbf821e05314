// The engine model chooser: the per-car stored choice under the car's name, the class-level
// index, and which models are shown when.
#include <gtest/gtest.h>

#include "game/garage/TestEstOff.h"
#include "tests/game/garage/GarageScene.h"

using namespace engine;
using namespace game;
using garage_test::addCar;
using garage_test::addEngineModels;
using garage_test::enabledStates;
using testing_support::SceneFixture;
using States = std::vector<bool>;

namespace {

struct Chooser : ::testing::Test {
    Chooser() {
        // The index belongs to the class, not to a chooser, so a value left by one test would
        // otherwise reach the next.
        TestEstOff::index = 0;
        f.usePrefs();
    }
    // A garage with car `name` shown, its models switched as `on`, and the chooser.
    void openGarage(const char* name, States on) {
        // The name doubles as the key under which the choice is stored in the preferences.
        car = &addCar(f, name, 200, 300).object();
        models = addEngineModels(f, *car, on);
        chooser = &f.create("Chooser").addComponent<TestEstOff>();
    }
    void reopenGarage(const char* name, States on) {
        // Stands for leaving and re-entering the garage: the scene is replaced while the fixture's
        // preferences stay. The car, models and chooser pointers refer to the old scene until
        // openGarage sets them again.
        f.runtime.setScene(std::make_unique<Scene>("fixture", 1));
        openGarage(name, on);
    }
    SceneFixture f;
    Object* car = nullptr;
    std::vector<Renderer*> models;
    TestEstOff* chooser = nullptr;
};

TEST_F(Chooser, AFreshCarStoresMinusOneAtThreeTenthsAndKeepsItsModels) {
    openGarage("Car1", {true, false, true});
    // The first check falls at 0.25 s, before the read at 0.3 s, and the next at 0.35 s, just
    // after it.
    f.run(0.25);
    EXPECT_FALSE(f.prefs().hasKey("Car1"));
    f.run(0.1);
    // The fallback of 7 tells a stored -1 from a key that was never written.
    EXPECT_EQ(f.prefs().getInt("Car1", 7), -1);
    EXPECT_EQ(TestEstOff::index, -1);
    f.run(0.2);
    EXPECT_EQ(enabledStates(models), (States{true, false, true}));
}

TEST_F(Chooser, BuyShowsThatModelAloneAndTheGarageShowsItAgainNextTime) {
    openGarage("Car1", {true, false, true});
    // Lets the chooser's own timed read finish first, so it cannot fall after the purchase and
    // disturb the result.
    f.run(0.5);
    chooser->buy(1);
    EXPECT_EQ(enabledStates(models), (States{false, true, false}));
    EXPECT_EQ(f.prefs().getInt("Car1"), 1);
    EXPECT_EQ(TestEstOff::index, 1);

    TestEstOff::index = 0;  // whatever another car left
    reopenGarage("Car1", {true, false, true});
    // Reading and showing are separate steps: at 0.35 s the index is already back to 1 but the
    // models are as the scene set them, and by 0.45 s model 1 stands alone.
    f.run(0.35);
    EXPECT_EQ(TestEstOff::index, 1);
    EXPECT_EQ(enabledStates(models), (States{true, false, true}));
    f.run(0.1);
    EXPECT_EQ(enabledStates(models), (States{false, true, false}));
}

TEST_F(Chooser, NegativeModelsSwitchNothing) {
    openGarage("Car1", {true, false, true});
    f.run(0.5);
    ASSERT_EQ(TestEstOff::index, -1);
    chooser->off(-1);
    EXPECT_EQ(enabledStates(models), (States{true, false, true}));
    chooser->dalee();
    EXPECT_EQ(enabledStates(models), (States{true, false, true}));
    // Long enough for the new read that dalee sets off at 0.3 s; the stored -1 must still switch
    // nothing.
    f.run(0.4);
    EXPECT_EQ(enabledStates(models), (States{true, false, true}));
}

TEST_F(Chooser, AModelNumberOutsideTheListSwitchesAndStoresNothing) {
    openGarage("Car1", {true, false, true});
    f.run(0.5);
    // With three models the valid numbers are 0 to 2, so 3 is the first one past the end. The
    // stored value stays at the -1 written by the opening read.
    chooser->buy(3);
    chooser->off(3);
    EXPECT_EQ(enabledStates(models), (States{true, false, true}));
    EXPECT_EQ(f.prefs().getInt("Car1"), -1);
}

TEST_F(Chooser, DaleeShowsTheIndexAmongTheModelsTheLastOffFound) {
    openGarage("Car1", {true, true, true});
    f.run(0.5);
    // Collects the models that dalee then works on, and stores nothing: the later read still
    // brings back -1, not 0 or 2.
    chooser->off(0);
    TestEstOff::index = 2;
    chooser->dalee();
    EXPECT_EQ(enabledStates(models), (States{false, false, true}));
    // ...and reads the car's stored choice again 0.3 s later.
    f.run(0.35);
    EXPECT_EQ(TestEstOff::index, -1);
}

// The second car starts hidden and gets its own models, but both cars use the key "Twin". A
// purchase made on the first must show on the second once testget has read the store.
TEST_F(Chooser, TwoCarsOfOneNameShareAChoice) {
    openGarage("Twin", {true, true, true});
    auto& other = addCar(f, "Twin", 200, 300, false);
    auto otherModels = addEngineModels(f, other.object(), {true, true, true});
    f.run(0.5);
    chooser->buy(2);

    car->hide();
    other.object().show();
    // Cleared so that the 2 expected below can only come from the store, not from the purchase
    // still held in the class.
    TestEstOff::index = 0;
    chooser->testget();
    f.run(0.45);
    EXPECT_EQ(TestEstOff::index, 2);
    EXPECT_EQ(enabledStates(otherModels), (States{false, false, true}));
}

}  // namespace
