// Free road played on the shipped scene with a fresh store: the player is seated after the
// opening entry, gets out, walks away from the car and back, gets in by the get-in button,
// drives through the traffic volume, resets the car and pays for a repair; the store's
// balance is what the repair took.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using nlohmann::json;

double dist(const json& a, const json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i)
        s += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    return std::sqrt(s);
}

// The store of this file's runs.
struct FreeRoadStore : app_test::FreshStore {
    FreeRoadStore() : app_test::FreshStore("freeroad_play.db") {}
};

}  // namespace

TEST(FreeRoadPlay, GetOutWalkGetBackInDriveAndReset) {
    FreeRoadStore store;
    RunResult r = app_test::runGame(
        // 0-2: seated by the opening entry.
        "run 2.5\n"
        "vehicle\n"
        "get @Player1\n"
        "get /Canvas/Drive/Exit\n"
        // 3-6: out of the car; the door trigger offers the get-in button.
        "click /Canvas/Drive/Exit\n"
        "frames 2\n"
        "get @Player1\n"
        "vehicle\n"
        "get /Canvas/Sest\n"
        "get /Canvas/Drive\n"
        // 7-8: walk 12 m away: the button goes.
        "input walk-y 1\n"
        "run 3\n"
        "input walk-y 0\n"
        "frames 2\n"
        "get @Player1\n"
        "get /Canvas/Sest\n"
        // 9: back to the car: it is offered again.
        "input walk-y -1\n"
        "run 3\n"
        "input walk-y 0\n"
        "frames 2\n"
        "get /Canvas/Sest\n"
        // 10-12: in again by the button.
        "click /Canvas/Sest\n"
        "frames 2\n"
        "get @Player1\n"
        "vehicle\n"
        "get /Canvas/Sest\n"
        // 13-14: drive east through the traffic volume.
        "input throttle 1\n"
        "run 3\n"
        "vehicle\n"
        "get /Traffic\n"
        // 15-16: reset: at the reset point, still at speed.
        "click /Canvas/Drive/ResetButton\n"
        "vehicle\n"
        "get /Reset\n"
        // 17-18: a repair, paid from a balance of nothing.
        "input throttle 0\n"
        "click /Canvas/Drive/Repair\n"
        "frames 2\n"
        "get /Canvas/Money Text.text\n"
        "prefs MoneyBalance\n",
        "--prefs " + store.path + " --scene 2");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 19u);

    // Seated: the walker rides in the car, which takes the controls; the exit button is up.
    const json car = v[0];
    ASSERT_TRUE(car.is_object()) << "no player car spawned";
    EXPECT_TRUE(car["canControl"]);
    EXPECT_EQ(v[1]["parent"], car["path"]);
    EXPECT_LT(dist(v[1]["position"], car["position"]), 1e-3);
    EXPECT_TRUE(v[2]["live"]);

    // Out: 3 m along world -X from the car, upright, under the on-foot root; the car is off.
    EXPECT_EQ(v[3]["parent"], "/FullPlayer");
    json beside = car["position"];
    beside[0] = beside[0].get<double>() - 3;
    EXPECT_LT(dist(v[3]["position"], beside), 0.05) << v[3]["position"];
    EXPECT_NEAR(v[3]["rotation"][0].get<double>(), 0, 1e-3);
    EXPECT_NEAR(v[3]["rotation"][2].get<double>(), 0, 1e-3);
    EXPECT_FALSE(v[4]["canControl"]);
    EXPECT_TRUE(v[5]["live"]) << "the get-in button is offered beside the car";
    EXPECT_FALSE(v[6]["live"]) << "the driving controls are hidden while walking";

    // Walked away along its heading (world +Z after getting out) and lost the button.
    EXPECT_GT(v[7]["position"][2].get<double>() - v[3]["position"][2].get<double>(), 10.0);
    EXPECT_FALSE(v[8]["live"]);
    EXPECT_TRUE(v[9]["live"]) << "back by the car, the button is offered again";

    // In again: seated in the same car, controls back, button gone.
    EXPECT_EQ(v[10]["parent"], car["path"]);
    EXPECT_TRUE(v[11]["canControl"]);
    EXPECT_FALSE(v[12]["live"]);

    // Drove east through the traffic volume: the traffic is on.
    EXPECT_GT(v[13]["position"][0].get<double>(), -18.0) << "past the volume across the street at x -22";
    EXPECT_GT(v[13]["speedKmh"].get<double>(), 40.0);
    EXPECT_TRUE(v[14]["live"]);

    // Reset: at the reset point, keeping its speed.
    EXPECT_LT(dist(v[15]["position"], v[16]["position"]), 1e-3);
    EXPECT_NEAR(v[15]["speedKmh"].get<double>(), v[13]["speedKmh"].get<double>(), 3.0);

    // The repair took 50 from nothing; the store holds it.
    EXPECT_EQ(v[17], "-50$");
    EXPECT_EQ(v[18]["value"], -50);
}
