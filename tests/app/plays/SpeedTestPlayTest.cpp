// The speed test played on the shipped scene with a fresh store: a target of 60 km/h is
// typed, the car is driven from rest at full throttle until the dashboard shows it, the
// clock freezes in yellow and the car loses its controls; the reward is collected and shown,
// and the store's balance is exactly the reward paid.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using nlohmann::json;

// The store of this file's runs.
struct SpeedTestStore : app_test::FreshStore {
    SpeedTestStore() : app_test::FreshStore("speedtest_play.db") {}
};

}  // namespace

TEST(SpeedTestPlay, ReachTheTypedTargetThenCollectTheRewardIntoTheStore) {
    SpeedTestStore store;
    RunResult r = app_test::runGame(
        "frames 2\n"
        "type /Canvas/Target/Field 060\n"
        "frames 1\n"
        // 0-1: the target is read and written back plain.
        "get /Canvas/Target/Field InputField.text\n"
        "get /SpeedTest TestSpeed.mspeed\n"
        "input throttle 1\n"
        "run 12\n"
        // 2-5: frozen at the target, in yellow, and the car no longer takes the throttle.
        "get /Timer Timer.finish\n"
        "get /Canvas/Time Text\n"
        "vehicle\n"
        "run 2\n"
        "get /Canvas/Time Text.text\n"
        // 6-10: collect: the accumulator stops, the reward is paid and shown.
        "click /Canvas/Result/Collect\n"
        "frames 2\n"
        "get /Timer Timer.timer\n"
        "static Timer.nagr\n"
        "get /Canvas/Result/Reward Text.text\n"
        "get /Canvas/Result/Time Text.text\n"
        "get /Canvas/Money Text.text\n"
        "prefs MoneyBalance\n",
        "--prefs " + store.path + " --scene 5");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 12u);

    EXPECT_EQ(v[0], "60");
    EXPECT_EQ(v[1], 60);

    ASSERT_TRUE(v[2]) << "the dashboard never showed 60 km/h";
    const std::string frozen = v[3]["text"];
    ASSERT_EQ(frozen.substr(0, 2), "0:");
    const double atTarget = std::stod(frozen.substr(2));
    EXPECT_GT(atTarget, 1.0);
    EXPECT_LT(atTarget, 11.0);
    EXPECT_NEAR(v[3]["color"][0].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(v[3]["color"][1].get<double>(), 235.0 / 255.0, 1e-6);
    EXPECT_NEAR(v[3]["color"][2].get<double>(), 4.0 / 255.0, 1e-6);
    ASSERT_TRUE(v[4].is_object());
    EXPECT_FALSE(v[4]["canControl"]);
    EXPECT_LT(v[4]["speedKmh"].get<double>(), 60.0) << "coasting down after the cut";
    EXPECT_EQ(v[5], frozen) << "the display stays frozen";

    // Reward = 1 / run time x 15000, truncated; the run ran until the collect (about 14 s).
    const float runTime = v[6].get<float>();
    EXPECT_NEAR(runTime, 14.0, 0.2);
    const int reward = static_cast<int>(1.0f / runTime * 15000.0f);
    EXPECT_EQ(v[7], reward);
    EXPECT_EQ(v[8], std::to_string(reward));
    EXPECT_FALSE(v[9].get<std::string>().empty());
    EXPECT_EQ(v[10], std::to_string(reward) + "$");
    EXPECT_EQ(v[11]["value"], reward);
}
