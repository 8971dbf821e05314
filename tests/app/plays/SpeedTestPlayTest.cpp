// The speed test played on the shipped scene with a fresh store: a target of 60 km/h is
// typed, the car is driven from rest at full throttle until the dashboard shows it, the
// clock freezes in yellow and the car loses its controls. The reward is for the time to the
// target: nothing before it, int(15000 / T) once after it however late or often the collect
// actions come, and a reload of the scene starts a new run that pays again.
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

// The collect button's three actions, as its press calls them.
const char* kCollectActions =
    "call /Timer Timer finissh2\n"
    "call /Timer Timer test\n"
    "call /Timer Timer money1\n";

// int(15000 / T) as the game computes it, in single precision.
int rewardFor(float runTime) { return static_cast<int>(1.0f / runTime * 15000.0f); }

}  // namespace

TEST(SpeedTestPlay, TheTimeToTheTargetIsPaidOnceAndAReloadStartsANewRun) {
    SpeedTestStore store;
    const std::string script = std::string(
                                   "frames 2\n"
                                   "type /Canvas/Target/Field 060\n"
                                   "frames 1\n"
                                   // 0-2: the target is read and written back plain; nothing to collect yet.
                                   "get /Canvas/Target/Field InputField.text\n"
                                   "get /SpeedTest TestSpeed.mspeed\n"
                                   "get /Canvas/Collect\n"
                                   "input throttle 1\n"
                                   "run 1\n") +
                               kCollectActions +  // pressed early: no pay, and the run goes on
                               "run 11\n"
                               // 3-7: frozen at the target, in yellow, the car no longer takes the throttle, and
                               // the collect button is up.
                               "get /Timer Timer\n"
                               "get /Canvas/Time Text\n"
                               "vehicle\n"
                               "get /Canvas/Collect\n"
                               "static money.moneyy\n"
                               "run 2\n"
                               // 8-9: two seconds on, the clock and the run time stand still.
                               "get /Canvas/Time Text.text\n"
                               "get /Timer Timer.timer\n"
                               "click /Canvas/Collect\n"
                               "frames 2\n"
                               // 10-15: paid and shown; the button is down.
                               "static Timer.nagr\n"
                               "get /Canvas/Result/Reward Text.text\n"
                               "get /Canvas/Result/Time Text.text\n"
                               "get /Canvas/Money Text.text\n"
                               "prefs MoneyBalance\n"
                               "get /Canvas/Collect\n" +
                               kCollectActions + kCollectActions +  // and again: nothing more
                               "frames 2\n"
                               // 16: still one reward.
                               "static money.moneyy\n"
                               // A new run: the clock starts again and its target pays again (a scene change lets
                               // go of every input).
                               "load 5\n"
                               "frames 2\n"
                               "type /Canvas/Target/Field 60\n"
                               "input throttle 1\n"
                               // 17-18: nothing reached and nothing to collect yet.
                               "get /Timer Timer\n"
                               "get /Canvas/Collect\n"
                               "run 12\n"
                               // 19: the second run's time to the target.
                               "get /Timer Timer.timer\n"
                               "click /Canvas/Collect\n"
                               "frames 2\n"
                               // 20-21: the second reward on top of the first.
                               "static Timer.nagr\n"
                               "prefs MoneyBalance\n";
    RunResult r = app_test::runGame(script, "--prefs " + store.path + " --scene 5");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 22u);

    EXPECT_EQ(v[0], "60");
    EXPECT_EQ(v[1], 60);
    EXPECT_FALSE(v[2]["live"]) << "no collect button before the target";

    const json& timer = v[3];
    ASSERT_EQ(timer["type"], "Timer");
    ASSERT_TRUE(timer["finish"]) << "the dashboard never showed 60 km/h";
    EXPECT_TRUE(timer["finish2"]) << "the accumulator stops at the target";
    EXPECT_FALSE(timer["paid"]);
    const std::string frozen = v[4]["text"];
    ASSERT_EQ(frozen.substr(0, 2), "0:");
    const float runTime = timer["timer"].get<float>();
    EXPECT_GT(runTime, 1.0f) << "the early presses did not stop the run";
    EXPECT_LT(runTime, 11.0f);
    EXPECT_NEAR(std::stod(frozen.substr(2)), runTime, 0.05) << "display and run time agree";
    EXPECT_NEAR(v[4]["color"][0].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(v[4]["color"][1].get<double>(), 235.0 / 255.0, 1e-6);
    EXPECT_NEAR(v[4]["color"][2].get<double>(), 4.0 / 255.0, 1e-6);
    ASSERT_TRUE(v[5].is_object());
    EXPECT_FALSE(v[5]["canControl"]);
    EXPECT_TRUE(v[6]["live"]) << "the collect button is up at the target";
    EXPECT_EQ(v[7], 0) << "the early presses paid nothing";
    EXPECT_EQ(v[8], frozen) << "the display stays frozen";
    EXPECT_EQ(v[9].get<float>(), runTime) << "collecting late changes nothing";

    const int reward = rewardFor(runTime);
    EXPECT_EQ(v[10], reward);
    EXPECT_EQ(v[11], std::to_string(reward));
    EXPECT_EQ(v[12], frozen) << "the result shows the time paid for";
    EXPECT_EQ(v[13], std::to_string(reward) + "$");
    EXPECT_EQ(v[14]["value"], reward);
    EXPECT_FALSE(v[15]["live"]) << "the button goes once the reward is paid";
    EXPECT_EQ(v[16], reward);

    const json& again = v[17];
    EXPECT_FALSE(again["finish"]);
    EXPECT_FALSE(again["paid"]);
    EXPECT_LT(again["timer"].get<float>(), 0.1f);
    EXPECT_FALSE(v[18]["live"]);
    const float secondRun = v[19].get<float>();
    EXPECT_GT(secondRun, 1.0f);
    EXPECT_EQ(v[20], rewardFor(secondRun));
    EXPECT_EQ(v[21]["value"], reward + rewardFor(secondRun));
}
