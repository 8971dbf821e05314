// The pause screen and the HUD that every driving scene shares, played on the shipped scenes:
// the Pause key stops game time and shows the screen, a second press resumes; the garage's
// 0.5 s Menu button still leaves while paused; the screen's Garage and Quit buttons work and
// never leave time stopped; the speedometer reads the dashboard; the stored paint is on the
// spawned car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;

struct DrivingScene {
    int index;
    const char* name;
};

void PrintTo(const DrivingScene& s, std::ostream* os) { *os << s.name; }

class PauseInEveryScene : public ::testing::TestWithParam<DrivingScene> {};

const char* kTapPause =
    "key pause down\n"
    "key pause up\n"
    "frames 1\n";

TEST_P(PauseInEveryScene, PauseStopsTimeAndShowsTheScreenUntilPressedAgain) {
    const DrivingScene& s = GetParam();
    RunResult r = app_test::runGame(std::string("set-prefs Ind 2\n"
                                                "load ") +
                                        std::to_string(s.index) +
                                        "\n"
                                        // The level's opening: the car, its entry and its paint.
                                        "input throttle 1\n"
                                        "run 3\n" +
                                        kTapPause +
                                        // 0-3: stopped, the screen up; nothing moves for a second.
                                        "time\n"
                                        "get /DrivingHud/PausePanel\n"
                                        "vehicle\n"
                                        "run 1\n"
                                        "vehicle\n" +
                                        kTapPause +
                                        // 4-6: running again, the screen gone, the car moves on.
                                        "time\n"
                                        "get /DrivingHud/PausePanel\n"
                                        "run 1\n"
                                        "vehicle\n"
                                        // 7-9: the speedometer shows the dashboard's whole km/h;
                                        // the body wears the stored paint (number 2: yellow).
                                        "get /DrivingHud Dashboard.speedKmh\n"
                                        "get /DrivingHud/Speed Text.text\n"
                                        "get /Car0/Body/Shell Renderer.material\n",
                                    "--prefs :memory:");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 10u) << r.err;
    EXPECT_EQ(v[0]["timeScale"], 0.0);
    EXPECT_TRUE(v[1]["active"]);
    ASSERT_TRUE(v[2].is_object() && v[3].is_object()) << "no player car";
    EXPECT_EQ(v[2]["position"], v[3]["position"]) << "the car moved while paused";
    EXPECT_EQ(v[4]["timeScale"], 1.0);
    EXPECT_FALSE(v[5]["active"]);
    EXPECT_NE(v[6]["position"], v[3]["position"]) << "the car stands still after resuming";
    EXPECT_EQ(v[8], std::to_string(std::lround(std::fabs(v[7].get<double>()))) + " км/ч");
    EXPECT_EQ(v[9], "paint-yellow");
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, PauseInEveryScene,
                         ::testing::Values(DrivingScene{2, "FreeRoad"}, DrivingScene{3, "ZombieHunt"},
                                           DrivingScene{4, "Racing"}, DrivingScene{5, "SpeedTest"},
                                           DrivingScene{6, "Desert"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PausePlay, TheHuntsMenuButtonLeavesWhilePaused) {
    RunResult r = app_test::runGame(std::string("events on\n"
                                                "run 2.5\n") +
                                        kTapPause +
                                        "click /Canvas/MenuButton\n"
                                        "run 1\n"
                                        "time\n",
                                    "--prefs :memory: --scene 3");
    ASSERT_EQ(r.status, 0) << r.err;
    auto scenes = r.events("scene");
    ASSERT_EQ(scenes.size(), 1u) << "the half-second wait ran out";
    EXPECT_EQ(scenes[0]["index"], 1);
    auto v = r.values();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]["timeScale"], 1.0) << "the garage does not start frozen";
}

TEST(PausePlay, TheScreensGarageAndQuitButtonsLeaveWithTimeRunning) {
    RunResult garage = app_test::runGame(std::string("events on\n"
                                                     "run 1\n") +
                                             kTapPause +
                                             "click /DrivingHud/PausePanel/GarageButton\n"
                                             "frames 2\n"
                                             "time\n",
                                         "--prefs :memory: --scene 5");
    ASSERT_EQ(garage.status, 0) << garage.err;
    auto scenes = garage.events("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["index"], 1);
    EXPECT_EQ(garage.values().at(0)["timeScale"], 1.0);

    RunResult quit = app_test::runGame(std::string("events on\n"
                                                   "run 1\n") +
                                           kTapPause +
                                           "click /DrivingHud/PausePanel/QuitButton\n"
                                           "frames 1\n"
                                           "time\n",
                                       "--prefs :memory: --scene 4");
    ASSERT_EQ(quit.status, 0) << quit.err;
    EXPECT_EQ(quit.events("quit").size(), 1u) << "the application is asked to close";
    EXPECT_EQ(quit.values().at(0)["timeScale"], 1.0);
}

}  // namespace
