// The garage played on the shipped scenes with one store over two runs: an engine bought,
// fitted and its model chosen in the first run is there in the second, in the garage and in
// a level, and the store's balance is the starting money less the price paid. The panels are
// opened from the bar along the bottom as a player would; a mode starts behind the loading
// screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;

const std::string kShop = "/Canvas/Shop/View/Content/";
// The second card of the shop: the 170 km/h, 360 torque engine at 900.
const std::string kCard = kShop + "Engine1/";
constexpr int kStartMoney = 3000;
constexpr int kPrice = 900;

struct GarageStore {
    GarageStore() { clear(); }
    ~GarageStore() { clear(); }
    void clear() const {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    }
    std::string args(int scene) const { return "--prefs " + path + " --scene " + std::to_string(scene); }
    std::string path = app_test::tempPath("garage_play.db");
};

TEST(GaragePlay, AnEngineBoughtAndFittedStaysAfterARestartAndThePriceLeavesTheBalance) {
    GarageStore store;

    // First run: money in the store, then buy, fit, choose the engine model; a dearer engine
    // is refused.
    RunResult first = app_test::runGame(
        "set-prefs MoneyBalance " + std::to_string(kStartMoney) + "\n"
        "frames 30\n"
        "click /Canvas/NavBar/ShopButton\n"
        "frames 2\n"
        "events on\n"
        "click " + kCard + "BuyButton\n"
        "events off\n"
        "frames 2\n"
        "get " + kCard + "BuyButton\n"
        "click " + kCard + "FitButton\n"
        "click /Canvas/Shop/Hood/Model2\n"
        "frames 2\n"
        "vehicle\n"
        "get /Canvas/CarPanel/SpeedText Text.text\n"
        "click " + kShop + "Engine14/BuyButton\n"
        "frames 2\n"
        "get /Canvas/NotEnough\n"
        "click /Canvas/NotEnough/Box/OkButton\n"
        "frames 2\n"
        "get /Canvas/NotEnough\n"
        "click " + kShop + "Engine14/BuyButton\n"
        "frames 2\n"
        "get /Canvas/NotEnough\n"
        "prefs MoneyBalance\n",
        store.args(1));
    ASSERT_EQ(first.status, 0) << first.err;
    auto v = first.values();
    ASSERT_EQ(v.size(), 7u);
    auto plays = first.events("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["clip"], "cash");
    EXPECT_FALSE(v[0]["live"]) << "the buy button goes once the engine is bought";
    EXPECT_EQ(v[1]["name"], "Car0");
    EXPECT_EQ(v[1]["maxSpeed"], 170.0);
    EXPECT_EQ(v[1]["engineTorque"], 360.0);
    EXPECT_EQ(v[2], "170-Km/h");
    EXPECT_TRUE(v[3]["live"]) << "the dearer engine is refused";
    EXPECT_FALSE(v[4]["live"]) << "the message closes with its button";
    EXPECT_TRUE(v[5]["live"]) << "and comes back on the next refusal";
    EXPECT_EQ(v[6]["value"], kStartMoney - kPrice);

    // Second run on the same store: the garage shows the fitted engine and its model, the
    // engine stays bought, and a level's car drives with it.
    RunResult second = app_test::runGame(
        "frames 30\n"
        "vehicle\n"
        "get /Canvas/CarPanel/TorqueText Text.text\n"
        "click /Canvas/NavBar/ShopButton\n"
        "frames 2\n"
        "get " + kCard + "FitButton\n"
        "get " + kCard + "BuyButton\n"
        "get /Garage/Stand/Car0/Engines/Engine2 Renderer.enabled\n"
        "get /Garage/Stand/Car0/Engines/Engine0 Renderer.enabled\n"
        "get /Canvas/TopBar/Balance Text.text\n"
        "click /Canvas/CarPanel/NextButton\n"
        "click /Canvas/CarPanel/PrevButton\n"
        "get /Canvas/CarPanel/TorqueText Text.text\n"
        "get /Canvas/LoadingPanel\n"
        "click /Canvas/NavBar/PlayButton\n"
        "get /Canvas/Shop\n"
        "events on\n"
        "click /Canvas/Modes/View/Content/Desert/Go\n"
        "get /Canvas/LoadingPanel\n"
        "get /GarageManager CharacterSelector\n"
        "run 0.5\n"
        "time\n"
        "run 2\n"
        "events off\n"
        "time\n"
        "vehicle\n"
        "prefs MoneyBalance\n"
        "prefs engine_uaz\n",
        store.args(1));
    ASSERT_EQ(second.status, 0) << second.err;
    v = second.values();
    ASSERT_EQ(v.size(), 17u);
    EXPECT_EQ(v[0]["maxSpeed"], 170.0);
    EXPECT_EQ(v[0]["engineTorque"], 360.0);
    EXPECT_EQ(v[1], "360-Engine Torque") << "the fitted engine's figures from the start";
    EXPECT_TRUE(v[2]["live"]);
    EXPECT_FALSE(v[3]["live"]);
    EXPECT_EQ(v[4], true);
    EXPECT_EQ(v[5], false);
    EXPECT_EQ(v[6], std::to_string(kStartMoney - kPrice) + "$");
    EXPECT_EQ(v[7], "360-Engine Torque");
    EXPECT_FALSE(v[8]["live"]) << "no loading screen before a mode is started";
    EXPECT_FALSE(v[9]["live"]) << "the mode list takes the engine shop's place";
    EXPECT_TRUE(v[10]["live"]) << "the mode button shows the loading screen";
    for (const char* widget : {"loadbar", "bartxt"})
        EXPECT_EQ(v[11][widget].get<std::string>().rfind("/Canvas/LoadingPanel/", 0), 0u)
            << "the selector fills the loading screen's " << widget;
    EXPECT_EQ(v[12]["scene"], 1) << "the garage stays while the loading screen waits";
    EXPECT_EQ(v[13]["scene"], 6);
    auto scenes = second.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["index"], 6);
    EXPECT_EQ(v[14]["name"], "Car0");
    EXPECT_EQ(v[14]["maxSpeed"], 170.0);
    EXPECT_EQ(v[14]["engineTorque"], 360.0);
    EXPECT_EQ(v[15]["value"], kStartMoney - kPrice);
    EXPECT_EQ(v[16]["value"], 1);
}

}  // namespace

// The garage marks the chosen paint and engine model, and offers model buttons only for the
// models the shown car has (the first car has three, the second four).
TEST(GaragePlay, TheChosenPaintAndModelAreMarkedAndOnlyTheCarsModelsOffered) {
    app_test::RunResult r = app_test::runGame(
        "set-prefs Ind 3\n"
        "load 1\n"
        "frames 30\n"
        "get /Canvas/PaintPanel/Paint3/Chosen\n"
        "get /Canvas/PaintPanel/Paint0/Chosen\n"
        "get /Canvas/Shop/Hood/Model3\n"
        "set-static TestEstOff.index 2\n"
        "frames 1\n"
        "get /Canvas/Shop/Hood/Model2/Chosen\n"
        "get /Canvas/Shop/Hood/Model0/Chosen\n"
        "click /Canvas/CarPanel/NextButton\n"
        "frames 2\n"
        "get /Canvas/Shop/Hood/Model3\n",
        "--prefs :memory:");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 6u) << r.err;
    EXPECT_TRUE(v[0]["active"]) << "the stored paint";
    EXPECT_FALSE(v[1]["active"]);
    EXPECT_FALSE(v[2]["active"]) << "no fourth model on the first car";
    EXPECT_TRUE(v[3]["active"]) << "the chosen model";
    EXPECT_FALSE(v[4]["active"]);
    EXPECT_TRUE(v[5]["active"]) << "the second car has a fourth model";
}
