// The garage played on the shipped scenes with one store over two runs: an engine bought,
// fitted and its model chosen in the first run is there in the second, in the garage and in
// a level, and the store's balance is the starting money less the price paid. The panels are
// opened from the bar along the bottom as a player would; a mode starts behind the loading
// screen. The shop's cards are the snapping list's own copies: flung, the list comes to rest
// on a card, which is drawn larger than its neighbours and sells and fits its engine; every
// card is wired to its own engine or mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;

const std::string kList = "/Canvas/Shop/View/Content";
const std::string kShop = kList + "/";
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
    RunResult first = app_test::runGame("set-prefs MoneyBalance " + std::to_string(kStartMoney) +
                                            "\n"
                                            "frames 30\n"
                                            "click /Canvas/NavBar/ShopButton\n"
                                            "frames 2\n"
                                            "events on\n"
                                            "click " +
                                            kCard +
                                            "BuyButton\n"
                                            "events off\n"
                                            "frames 2\n"
                                            "get " +
                                            kCard +
                                            "BuyButton\n"
                                            "click " +
                                            kCard +
                                            "FitButton\n"
                                            "click /Canvas/Shop/Hood/Model2\n"
                                            "frames 2\n"
                                            "vehicle\n"
                                            "get /Canvas/CarPanel/SpeedText Text.text\n"
                                            "click " +
                                            kShop +
                                            "Engine14/BuyButton\n"
                                            "frames 2\n"
                                            "get /Canvas/NotEnough\n"
                                            "click /Canvas/NotEnough/Box/OkButton\n"
                                            "frames 2\n"
                                            "get /Canvas/NotEnough\n"
                                            "click " +
                                            kShop +
                                            "Engine14/BuyButton\n"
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
        "get " +
            kCard +
            "FitButton\n"
            "get " +
            kCard +
            "BuyButton\n"
            "get /Garage/Stand/Car0/Engines/Engine2 Renderer.enabled\n"
            "get /Garage/Stand/Car0/Engines/Engine0 Renderer.enabled\n"
            "get /Canvas/TopBar/Balance Text.text\n"
            "click /Canvas/CarPanel/NextButton\n"
            "click /Canvas/CarPanel/PrevButton\n"
            "get /Canvas/CarPanel/TorqueText Text.text\n"
            "get /Canvas/LoadingPanel\n"
            "click /Canvas/NavBar/PlayButton\n"
            "get /Canvas/Shop\n"
            "frames 1\n"  // the mode list builds its cards on its first frame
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

TEST(GaragePlay, AFlungShopListRestsOnACardThatGrowsAndSellsItsEngine) {
    constexpr int kCardStep = 200 + 30;  // card width and gap
    RunResult run = app_test::runGame(
        "set-prefs MoneyBalance 5000\n"
        "frames 30\n"
        "click /Canvas/NavBar/ShopButton\n"
        "frames 1\n"
        "drag /Canvas/Shop/View start\n"
        "set " +
            kList +
            " RectTransform.anchoredPosition [-1100, 0]\n"
            "frames 1\n"
            "drag /Canvas/Shop/View end -1500\n"
            "frames 1\n"
            "get " +
            kList +
            " RectTransform.anchoredPosition\n"
            "run 3\n"
            "get " +
            kList +
            " SnapScrolling.selectedPanID\n"
            "get " +
            kList +
            " RectTransform.anchoredPosition\n"
            "get /Canvas/Shop/View ScrollView.inertia\n"
            "get " +
            kShop +
            "Engine6\n"
            "get " +
            kShop +
            "Engine7\n"
            "get " +
            kShop +
            "Engine8\n"
            "get " +
            kShop +
            "Engine7/Name Text.text\n"
            "click " +
            kShop +
            "Engine7/BuyButton\n"
            "frames 2\n"
            "click " +
            kShop +
            "Engine7/FitButton\n"
            "vehicle\n"
            "prefs engine_priora\n"
            "prefs MoneyBalance\n",
        "--prefs :memory: --scene 1");
    ASSERT_EQ(run.status, 0) << run.err;
    auto v = run.values();
    ASSERT_EQ(v.size(), 11u);
    EXPECT_LT(v[0][0].get<double>(), -1100) << "released, the list glides on";
    const int rest = v[1].get<int>();
    EXPECT_GT(rest, 4) << "the fling carried the list past the cards it was dragged to";
    EXPECT_NEAR(v[2][0].get<double>(), -kCardStep * rest, 0.5) << "at rest on the selected card";
    EXPECT_FALSE(v[3]) << "the glide is over";
    ASSERT_EQ(rest, 7) << "the checks below read the seventh card's neighbours";
    EXPECT_NEAR(v[5]["localScale"][0].get<double>(), 1.3, 0.01) << "the card at the snap point is large";
    for (int side : {4, 6}) EXPECT_NEAR(v[side]["localScale"][0].get<double>(), 0.8, 0.01) << v[side]["name"];
    EXPECT_EQ(v[6]["localPosition"][0].get<double>() - v[5]["localPosition"][0].get<double>(), kCardStep);
    EXPECT_EQ(v[7], "Городской 1.8");
    EXPECT_EQ(v[8]["maxSpeed"], 255.0);
    EXPECT_EQ(v[8]["engineTorque"], 301.0);
    EXPECT_EQ(v[9]["value"], 1);
    EXPECT_EQ(v[10]["value"], 5000 - 3100);
}

// Each card is a variant filled in by scene data: a slip in one (a path that leads nowhere in
// the garage, two cards on one store key or one engine) shows only on its own card.
TEST(GaragePlay, EveryBuiltCardIsWiredToItsOwnEngineOrMode) {
    const char* modes[] = {"FreeRoad", "Zombies", "Racing", "SpeedTest", "Desert"};
    std::string script = "frames 2\nclick /Canvas/NavBar/ShopButton\nframes 1\n";
    for (int i = 0; i < 15; ++i) {
        const std::string card = kShop + "Engine" + std::to_string(i);
        script += "get " + card + " ScriptMoney\nget " + card + "/BuyButton Button.onClick\nget " + card +
                  "/FitButton Button.onClick\n";
    }
    script += "click /Canvas/NavBar/PlayButton\nframes 1\n";
    for (const char* mode : modes)
        script += std::string("get /Canvas/Modes/View/Content/") + mode + "/Go Button.onClick\n";
    RunResult run = app_test::runGame(script, "--prefs :memory: --scene 1");
    ASSERT_EQ(run.status, 0) << run.err;
    auto v = run.values();
    ASSERT_EQ(v.size(), 15u * 3 + 5);
    std::set<std::string> keys, engines, starts;
    auto expectTargets = [](const nlohmann::json& bindings, const std::string& where) {
        ASSERT_FALSE(bindings.empty()) << where;
        for (const auto& b : bindings) EXPECT_TRUE(b["target"].is_string()) << where << ": " << b;
    };
    for (int i = 0; i < 15; ++i) {
        const std::string card = "Engine" + std::to_string(i);
        const auto& unlock = v[3 * i];
        for (const char* field : {"Kupit", "Give", "notmon", "myFx"})
            EXPECT_TRUE(unlock[field].is_string()) << card << " ScriptMoney." << field;
        EXPECT_EQ(unlock["Kupit"], kShop + card + "/BuyButton");
        EXPECT_GT(unlock["purch"].get<int>(), 0) << card;
        keys.insert(unlock["Save"].get<std::string>());
        expectTargets(v[3 * i + 1], card + "/BuyButton");
        EXPECT_EQ(v[3 * i + 1][0]["target"], kShop + card) << "the card buys through its own unlock";
        expectTargets(v[3 * i + 2], card + "/FitButton");
        engines.insert(v[3 * i + 2][0]["operation"].get<std::string>());
    }
    for (int m = 0; m < 5; ++m) {
        const auto& go = v[45 + m];
        expectTargets(go, modes[m]);
        starts.insert(go.back()["operation"].get<std::string>());
    }
    EXPECT_EQ(keys.size(), 15u) << "one store key per card";
    EXPECT_EQ(engines.size(), 15u) << "one engine per card";
    EXPECT_EQ(starts.size(), 5u) << "one mode per card";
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
