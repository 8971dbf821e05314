// A race played on the shipped scene with a fresh store: the top level is chosen and the
// race started by the scene's buttons, the countdown opens the start gate, the opponents lap
// while the player's car goes half way round and then down the start straight through the
// position counter and the finish. The prize shown and paid is the table's for the counted
// place, the store's balance is exactly that prize, a second crossing pays nothing, and the
// level outlives a scene change but not the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::kLapOfThePlayer;
using app_test::RunResult;
using nlohmann::json;

// The store of this file's runs.
struct RacingStore : app_test::FreshStore {
    RacingStore() : app_test::FreshStore("racing_play.db") {}
};

// Prizes at the top level by place 1 to 8.
const int kHardPrizes[8] = {7500, 6700, 5900, 5100, 4300, 3500, 2700, 1900};

}  // namespace

TEST(RacingPlay, ChooseTheTopLevelRaceAndWinThePrizeForTheCountedPlace) {
    RacingStore store;
    RunResult r =
        app_test::runGame(std::string("events on\n"
                                      "frames 2\n"
                                      // 0-1: a new process has no level; the countdown waits for Start.
                                      "static AIDIFFICULT.Difficult\n"
                                      "get /Canvas/Hud/Countdown Text.text\n"
                                      "click /Canvas/Hud/LevelPanel/hardButton\n"
                                      "click /Canvas/Hud/LevelPanel/StartButton\n"
                                      // 2-3: the level, on the opponents too.
                                      "static AIDIFFICULT.Difficult\n"
                                      "get /Opponents/Ai7/Car CarController.maxSpeed\n"
                                      "run 6\n"
                                      // 4-6: the countdown is over: the gate is gone and the player may drive.
                                      "get /Track/StartGate\n"
                                      "get /Canvas/Hud/Countdown Text.text\n"
                                      "vehicle\n"
                                      // A lap of the leading opponent.
                                      "run 72\n") +
                              kLapOfThePlayer +
                              // 7-13: the opponents have lapped; the counted place, the finish display, the
                              // prize, the balance and the store.
                              "get /Opponents/Ai1/Driver AIDriver.laps\n"
                              "get /Race/Triggers/Counter TriggerNumRacing.Num\n"
                              "get /Canvas/FinishPanel/Place Text.text\n"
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
    EXPECT_EQ(v[1], "5");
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
                                        "get /Canvas/FinishPanel/Place Text.text\n"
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

namespace {

// A race at the top level, started by the scene's buttons; the countdown is 5 s.
const char* kStartedRace =
    "frames 2\n"
    "click /Canvas/Hud/LevelPanel/hardButton\n"
    "click /Canvas/Hud/LevelPanel/StartButton\n"
    "run 5.5\n";

double yawOf(const nlohmann::json& object) { return std::remainder(object["rotation"][1].get<double>(), 360.0); }

}  // namespace

TEST(RacingPlay, StartReleasesEveryoneTogetherAndFixesTheLevel) {
    // Frame by frame across the fifth second after Start: the opponents' controls and the
    // start gate around the player must change in the same frame.
    constexpr int kFramesWatched = 16;
    std::string watch;
    for (int i = 0; i < kFramesWatched; ++i)
        watch +=
            "frames 1\n"
            "get /Opponents/Ai7/Car CarController.canControl\n"
            "get /Track/StartGate\n";
    RunResult r = app_test::runGame(
        "frames 2\n"
        // 0-2: no Start before a level; the countdown waits for it.
        "get /Canvas/Hud/LevelPanel/StartButton\n"
        "get /RaceManager/Countdown\n"
        "run 8\n"
        "get /Track/StartGate\n"
        "click /Canvas/Hud/LevelPanel/LowButton\n"
        "click /Canvas/Hud/LevelPanel/StartButton\n"
        // 3-5: the panel is gone with its buttons, the chosen level shows, the count is on.
        "get /Canvas/Hud/LevelPanel\n"
        "get /Canvas/Hud/LevelChosen/Low\n"
        "get /Canvas/Hud/Countdown\n"
        "run 4.9\n" +
            watch +
            // The word "go" and the last figure leave 1.5 s after it; the level stayed.
            "get /Canvas/Hud/GoHolder/Go\n"
            "run 1.6\n"
            "get /Canvas/Hud/GoHolder/Go\n"
            "get /Canvas/Hud/Countdown\n"
            "static AIDIFFICULT.Difficult\n",
        "--prefs :memory: --scene 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 6u + 2 * kFramesWatched + 4) << r.err;
    EXPECT_FALSE(v[0]["active"]) << "Start is offered once a level is chosen";
    EXPECT_FALSE(v[1]["active"]);
    EXPECT_TRUE(v[2]["active"]) << "the gate holds the player until the count ends";
    EXPECT_FALSE(v[3]["active"]) << "no level button after Start";
    EXPECT_TRUE(v[4]["active"]);
    EXPECT_TRUE(v[5]["active"]);
    int released = -1;
    for (int i = 0; i < kFramesWatched; ++i) {
        const bool opponentsGo = v[6 + 2 * i].get<bool>();
        const bool gateUp = v[7 + 2 * i]["active"].get<bool>();
        EXPECT_EQ(opponentsGo, !gateUp) << "frame " << i << " after 4.9 s: one side goes before the other";
        if (opponentsGo && released < 0) released = i;
    }
    // 4.9 s is 294 frames; the release is at 300, five seconds after Start.
    EXPECT_EQ(released, 5) << "nobody goes before the fifth second, and everybody then";
    const size_t after = 6 + 2 * kFramesWatched;
    EXPECT_TRUE(v[after]["live"]);
    EXPECT_FALSE(v[after + 1]["live"]);
    EXPECT_FALSE(v[after + 2]["active"]);
    EXPECT_EQ(v[after + 3], 1);
}

// Reset puts the car back on the circuit's centre line, upright, facing the race's way and
// standing still, from 50 m off the track beside the main straight (run north) and beside
// the straight back from the hairpin (run south).
TEST(RacingPlay, ResetFromOffTheCircuitLandsOnTheCentreLine) {
    struct Case {
        double x, z;     // where the car is put, 50 m off the track
        double lineX;    // the straight's centre line
        double heading;  // the race's direction there, degrees
    };
    const Case cases[] = {{-50, 0, 0, 0}, {100, 330, 50, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from (" + std::to_string(c.x) + ", " + std::to_string(c.z) + ")");
        RunResult r = app_test::runGame(std::string(kStartedRace) + "input throttle 1\nrun 1\ninput throttle 0\n" +
                                            "move vehicle " + std::to_string(c.x) + " 3 " + std::to_string(c.z) +
                                            "\nset vehicle Rigidbody.velocity [20,0,-5]\n"
                                            "frames 1\n"
                                            "key reset down\nkey reset up\n"
                                            "run 1\n"
                                            "get vehicle\n"
                                            "vehicle\n",
                                        "--prefs :memory: --scene 4");
        ASSERT_EQ(r.status, 0) << r.err;
        auto v = r.values();
        ASSERT_EQ(v.size(), 2u) << r.err;
        const auto& p = v[0]["position"];
        EXPECT_LT(std::hypot(p[0].get<double>() - c.lineX, p[2].get<double>() - c.z), 8.0) << p;
        EXPECT_LT(p[1].get<double>(), 1.5) << "on its wheels";
        EXPECT_NEAR(std::remainder(yawOf(v[0]) - c.heading, 360.0), 0.0, 3.0);
        EXPECT_NEAR(std::remainder(v[0]["rotation"][0].get<double>(), 360.0), 0.0, 3.0) << "upright";
        EXPECT_NEAR(std::remainder(v[0]["rotation"][2].get<double>(), 360.0), 0.0, 3.0) << "upright";
        EXPECT_LT(std::fabs(v[1]["speedKmh"].get<double>()), 3.0) << "at rest";
    }
}

// Flat out off the grid, then the wheel held hard over at speed, and then thrown sideways
// at 400 km/h: the barriers keep the car within 25 m of the main straight's centre line
// (x = 0), on the ground.
TEST(RacingPlay, FlatOutWithTheWheelHeldTheCarStaysOnTheCircuit) {
    std::string script = std::string(kStartedRace) + "input throttle 1\n";
    for (int i = 0; i < 8; ++i) script += "run 1\nvehicle\n";
    script += "input steer -1\n";
    for (int i = 0; i < 12; ++i) script += "run 0.25\nvehicle\n";
    script +=
        "input steer 0\n"
        "move vehicle -5 1 100\n"
        "set vehicle CarController.maxSpeed 400\n"
        "frames 1\n"
        "set vehicle Rigidbody.velocity [-111,0,0]\n";
    for (int i = 0; i < 12; ++i) script += "run 0.125\nvehicle\n";
    RunResult r = app_test::runGame(script, "--prefs :memory: --scene 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 32u) << r.err;
    double widest = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto& p = v[i]["position"];
        if (i < 20) widest = std::max(widest, std::fabs(p[0].get<double>()));
        ASSERT_LT(std::fabs(p[0].get<double>()), 25.0)
            << (i < 20 ? "driven" : "thrown") << ", sample " << i << ": " << p;
        ASSERT_GT(p[1].get<double>(), -1.0) << "sample " << i << ": " << p;
    }
    EXPECT_GT(widest, 12.0) << "the drive reached the barrier";
}
