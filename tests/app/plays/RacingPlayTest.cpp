// A race played on the shipped scene with a fresh store: the top level is chosen and the
// race started by the scene's buttons, the countdown opens the start gate, the opponents lap
// while the player's car goes half way round and then down the start straight through the
// position counter and the finish. The prize shown and paid is the table's for the counted
// place, the store's balance is exactly that prize, a second crossing pays nothing, and the
// level outlives a scene change but not the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using nlohmann::json;

// The store of this file's runs.
struct RacingStore : app_test::FreshStore {
    RacingStore() : app_test::FreshStore("racing_play.db") {}
};

// The player's car, teleported beside the road into the half-way checkpoint on the far
// straight, then onto the grass beside the start straight 30 m before the counter, from
// where it drives through the counter and the finish at full throttle.
const char* kLapOfThePlayer =
    "move vehicle 100 1 0\n"
    "frames 5\n"
    "move vehicle -99 1 -88\n"
    "frames 2\n"
    "input throttle 1\n"
    "run 8\n"
    "input throttle 0\n"
    "input brake 1\n"
    "run 2\n";

// Prizes at the top level by place 1 to 8.
const int kHardPrizes[8] = {7500, 6700, 5900, 5100, 4300, 3500, 2700, 1900};

}  // namespace

TEST(RacingPlay, ChooseTheTopLevelRaceAndWinThePrizeForTheCountedPlace) {
    RacingStore store;
    RunResult r = app_test::runGame(
        std::string("events on\n"
                    "frames 2\n"
                    // 0-1: a new process has no level; the countdown shows its seconds.
                    "static AIDIFFICULT.Difficult\n"
                    "get /Canvas/Hud/Countdown Text.text\n"
                    "click /Canvas/Hud/LevelPanel/hardButton\n"
                    "click /Canvas/Hud/LevelPanel/StartButton\n"
                    // 2-3: the level, on the opponents too.
                    "static AIDIFFICULT.Difficult\n"
                    "get /Opponents/Ai7/Car CarController.maxSpeed\n"
                    "run 11\n"
                    // 4-6: the countdown is over: the gate is gone and the player may drive.
                    "get /Track/StartGate\n"
                    "get /Canvas/Hud/Countdown Text.text\n"
                    "vehicle\n"
                    "run 23\n") +
            kLapOfThePlayer +
            // 7-13: the opponents have lapped; the counted place, the finish display, the
            // prize, the balance and the store.
            "get /Opponents/Ai1/Driver AIDriver.laps\n"
            "get /Race/Triggers/Counter TriggerNumRacing.Num\n"
            "get /Canvas/Hud/Place Text.text\n"
            "get /Canvas/FinishPanel\n"
            "get /Canvas/FinishPanel/Prize Text.text\n"
            "static money.moneyy\n"
            "prefs MoneyBalance\n" +
            // 14-15: a second run down the straight pays nothing more.
            kLapOfThePlayer +
            "static money.moneyy\n"
            "get /Race/Triggers\n"
            // 16-17: back to the garage; the balance is kept, and so is the level when the
            // race is loaded again.
            "click /Canvas/FinishPanel/MenuButton\n"
            "run 1\n"
            "prefs MoneyBalance\n"
            "load 4\n"
            "frames 2\n"
            "static AIDIFFICULT.Difficult\n",
        "--prefs " + store.path + " --scene 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 18u) << r.err;

    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], "10");
    EXPECT_EQ(v[2], 4);
    EXPECT_EQ(v[3], 320.0);

    EXPECT_FALSE(v[4]["active"]);
    EXPECT_EQ(v[5], "0");
    ASSERT_TRUE(v[6].is_object()) << "the spawned car";
    EXPECT_TRUE(v[6]["canControl"]);

    EXPECT_GE(v[7].get<int>(), 1) << "the leading opponent has done a lap";
    const int place = v[8].get<int>();
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 8);
    EXPECT_EQ(v[9], std::to_string(place) + "th-Place");
    EXPECT_TRUE(v[10]["active"]);
    const int prize = kHardPrizes[place - 1];
    EXPECT_EQ(v[11], std::to_string(prize) + "$");
    EXPECT_EQ(v[12], prize);
    EXPECT_EQ(v[13]["value"], prize) << "the balance in the store is the prize";

    EXPECT_EQ(v[14], prize) << "paid once";
    EXPECT_FALSE(v[15]["active"]) << "the finish's volumes are gone";

    auto scenes = r.events("scene");
    ASSERT_GE(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["index"], 1) << "the menu button leads to the garage";
    EXPECT_EQ(v[16]["value"], prize);
    EXPECT_EQ(v[17], 4);
}

TEST(RacingPlay, WithoutALevelTheFinishEndsTheRaceButPaysNothing) {
    RacingStore store;
    RunResult r = app_test::runGame(std::string("set-prefs MoneyBalance 500\n"
                                                "load 4\n"
                                                "frames 2\n"
                                                "static AIDIFFICULT.Difficult\n"
                                                "run 11\n") +
                                        kLapOfThePlayer +
                                        "get /Canvas/Hud/Place Text.text\n"
                                        "get /Race/Triggers\n"
                                        "get /Canvas/FinishPanel\n"
                                        "get /Canvas/Hud\n"
                                        "static money.moneyy\n"
                                        "prefs MoneyBalance\n",
                                    "--prefs " + store.path + " --scene 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 7u) << r.err;
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], "1th-Place") << "the opponents never started";
    EXPECT_FALSE(v[2]["active"]);
    EXPECT_FALSE(v[3]["active"]) << "no finish display";
    EXPECT_TRUE(v[4]["active"]);
    EXPECT_EQ(v[5], 500);
    EXPECT_EQ(v[6]["value"], 500);
}
