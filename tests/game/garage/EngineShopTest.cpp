// The engine shop: each engine's pair of values, the last engine winning, and the values
// living on in the store for that car only, across a scene change and a restart.
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "game/garage/TestEstOff.h"
#include "game/garage/TorqueKMHSLIDE.h"
#include "game/state/money.h"
#include "tests/game/garage/GarageScene.h"

using namespace engine;
using namespace game;
using garage_test::addCar;
using kits::vehicle::CarController;
using testing_support::SceneFixture;

namespace {

struct EngineCase {
    const char* operation;
    float maxSpeed;
    float torque;
};

TEST(EngineShop, EachEngineInstallsItsPairOnTheShownCarAndSavesIt) {
    const EngineCase engines[] = {
        {"BuyPrioraEngine", 255, 301},  {"BuyVazEngine", 195, 235},     {"BuyBmwX7Engine", 310, 380},
        {"BuyLamboEngine", 400, 470},   {"BuyFerrariEngine", 390, 485}, {"BuyRamEngine", 290, 365},
        {"BuyMercE63Engine", 300, 384}, {"BuyV6Engine", 250, 293},      {"BuyV8Engine", 280, 375},
        {"BuyV6TurboEngine", 270, 289}, {"BuyVaz2107Engine", 235, 276}, {"BuyVaz2108Engine", 225, 286},
        {"BuyOkaEngine", 180, 190},     {"BuyUazEngine", 170, 360},     {"BuyVaz2110Engine", 245, 296},
    };
    SceneFixture f;
    f.usePrefs();
    CarController& car = addCar(f, "Car1", 1, 1);
    Object& shop = f.create("Shop");
    shop.addComponent<TorqueKMHSLIDE>();
    f.frames(1);
    for (const auto& e : engines) {
        SCOPED_TRACE(e.operation);
        // Widgets call the shop through the registry by these names.
        std::string error;
        ASSERT_TRUE(callOperation(shop, "TorqueKMHSLIDE", e.operation, nullptr, &error)) << error;
        EXPECT_EQ(car.maxSpeed(), e.maxSpeed);
        EXPECT_EQ(car.engineTorque(), e.torque);
        EXPECT_EQ(f.prefs().getFloat("Car1_MaximumSpeed", 0), e.maxSpeed);
        EXPECT_EQ(f.prefs().getFloat("Car1_MaximumTorque", 0), e.torque);
    }
}

TEST(EngineShop, WithoutAShownCarNothingIsInstalledOrSaved) {
    SceneFixture f;
    f.usePrefs();
    CarController& car = addCar(f, "Car1", 200, 300, false);
    TorqueKMHSLIDE& shop = f.create("Shop").addComponent<TorqueKMHSLIDE>();
    f.frames(1);
    shop.BuyLamboEngine();
    EXPECT_EQ(car.maxSpeed(), 200);
    EXPECT_FALSE(f.prefs().hasKey("Car1_MaximumSpeed"));
}

// The garage as scene data would build it: Car1 shown, Car2 hidden, the shop and the
// engine model chooser (which has the kit load the shown car's tuning).
struct GarageScene {
    explicit GarageScene(SceneFixture& f) {
        car1 = &addCar(f, "Car1", 200, 300);
        car2 = &addCar(f, "Car2", 150, 250, false);
        shop = &f.create("Shop").addComponent<TorqueKMHSLIDE>();
        f.create("Chooser").addComponent<TestEstOff>();
    }
    CarController* car1;
    CarController* car2;
    TorqueKMHSLIDE* shop;
};

TEST(EngineShop, LastEngineWinsAndLivesOnForThatCarOnlyAcrossScenesAndARestart) {
    garage_test::TempFile file("engine_shop.sqlite3");
    money::moneyy = 1234;
    {
        SceneFixture f;
        f.usePrefs(file.path);
        f.prefs().setInt("MoneyBalance", 1234);
        GarageScene garage(f);
        f.frames(1);
        garage.shop->BuyOkaEngine();
        garage.shop->BuyLamboEngine();
        garage.shop->BuyLamboEngine();
        EXPECT_EQ(garage.car1->maxSpeed(), 400);
        EXPECT_EQ(garage.car1->engineTorque(), 470);
        f.frames(1);
        EXPECT_EQ(money::moneyy, 1234);
        EXPECT_EQ(f.prefs().getInt("MoneyBalance"), 1234);
        EXPECT_FALSE(f.prefs().hasKey("Car2_MaximumSpeed"));
        EXPECT_FALSE(f.prefs().hasKey("Car2_MaximumTorque"));

        // Leaving the garage and coming back: a new scene with the scene-data values.
        f.runtime.setScene(std::make_unique<Scene>("fixture", 1));
        GarageScene again(f);
        f.run(0.35);
        EXPECT_EQ(again.car1->maxSpeed(), 400);
        EXPECT_EQ(again.car1->engineTorque(), 470);
    }
    // A restart: a second store opened on the same file.
    SceneFixture f;
    f.usePrefs(file.path);
    GarageScene garage(f);
    f.run(0.35);
    EXPECT_EQ(garage.car1->maxSpeed(), 400);
    EXPECT_EQ(garage.car1->engineTorque(), 470);
    garage.car1->object().hide();
    garage.car2->object().show();
    f.run(0.35);
    EXPECT_EQ(garage.car2->maxSpeed(), 150);
    EXPECT_EQ(garage.car2->engineTorque(), 250);
    EXPECT_EQ(f.prefs().getInt("MoneyBalance"), 1234);
}

}  // namespace
