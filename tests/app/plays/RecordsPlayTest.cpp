// Records and the ghost on the shipped scenes. A finished race leaves its time as the level's
// best race and lap, and its lap drives in the next race as the ghost: a car tagged "Ghost"
// that moves along the recorded lap and has no collider. A speed-test run leaves its time
// under its target, and the garage's records panel shows both.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/app/GameRun.h"

namespace {

using app_test::RunResult;
using nlohmann::json;

// Level 4 started and run 21 s past the start signal; the test then drives the player's lap
// of the racing play (app_test::kLapOfThePlayer) to the finish.
const char* kRaceStart =
    "frames 2\n"
    "click /Canvas/Hud/LevelPanel/hardButton\n"
    "click /Canvas/Hud/LevelPanel/StartButton\n"
    "run 6\n"
    "find tag Ghost\n"
    "run 20\n";

double distance(const json& a, const json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(s);
}

}  // namespace

TEST(RecordsPlay, AFinishedRaceIsTheRecordAndDrivesAsTheGhostOfTheNextRace) {
    app_test::FreshStore store("records_race.db");
    RunResult r = app_test::runGame(std::string(kRaceStart) + app_test::kLapOfThePlayer +
                                        // 1-3: the finish, and the time as best race and lap.
                                        "get /Canvas/FinishPanel\n"
                                        "prefs RecordRaceTime_4\n"
                                        "prefs RecordRaceLap_4\n"
                                        "input brake 0\n"
                                        "load 4\n"
                                        "frames 2\n"
                                        "click /Canvas/Hud/LevelPanel/hardButton\n"
                                        "click /Canvas/Hud/LevelPanel/StartButton\n"
                                        // 4: the ghost is out once the start signal goes.
                                        "run 5.5\n"
                                        "find tag Ghost\n"
                                        // 5-6: where the recorded lap drove at full throttle.
                                        "run 21.5\n"
                                        "get @Ghost\n"
                                        "run 1\n"
                                        "get @Ghost\n"
                                        // 7-8: it touches nothing.
                                        "find type BoxCollider\n"
                                        "get /Ghost\n"
                                        // 9: its lap over, it is gone.
                                        "run 20\n"
                                        "find tag Ghost\n",
                                    "--prefs " + store.path + " --scene 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 10u) << r.err;
    EXPECT_EQ(v[0], json::array()) << "no ghost in the first race";
    ASSERT_TRUE(v[1]["active"]);
    ASSERT_TRUE(v[2]["present"]);
    const int ms = v[2]["value"].get<int>();
    EXPECT_GT(ms, 21000) << "start signal to finish: the player stood 21 s of it";
    EXPECT_LT(ms, 30000);
    EXPECT_EQ(v[3]["value"], ms) << "the circuit is one lap";

    EXPECT_EQ(v[4], json::array({"/Ghost/Body"}));
    EXPECT_EQ(v[5]["tag"], "Ghost");
    EXPECT_GT(distance(v[5]["position"], v[6]["position"]), 3) << "the ghost drives";
    for (const json& path : v[7]) EXPECT_NE(path.get<std::string>().rfind("/Ghost", 0), 0u) << path;
    for (const json& c : v[8]["components"]) EXPECT_EQ(c["type"], "GhostCar") << "no body, no collider";
    EXPECT_EQ(v[9], json::array());
}

TEST(RecordsPlay, TheSpeedTestTimeIsKeptAndTheGaragePanelShowsTheRecords) {
    app_test::FreshStore store("records_panel.db");
    ASSERT_EQ(app_test::runGame("set-prefs RecordRaceTime_2 83456\nset-prefs RecordRaceLap_2 41000\n",
                                "--prefs " + store.path)
                  .status,
              0);
    RunResult r = app_test::runGame(
        "frames 2\n"
        "type /Canvas/Target/Field 60\n"
        "input throttle 1\n"
        "run 12\n"
        "prefs RecordSpeedTest_60\n"
        "get /Canvas/Time Text.text\n"
        "load 1\n"
        "frames 2\n"
        "get /Canvas/Records\n"
        "click /Canvas/TopBar/RecordsButton\n"
        "frames 1\n"
        "get /Canvas/Records\n"
        "get /Canvas/Records/List Text.text\n",
        "--prefs " + store.path + " --scene 5");
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = r.values();
    ASSERT_EQ(v.size(), 5u) << r.err;
    ASSERT_TRUE(v[0]["present"]);
    const int ms = v[0]["value"].get<int>();
    EXPECT_GT(ms, 1000);
    EXPECT_LT(ms, 12000);
    EXPECT_FALSE(v[2]["active"]);
    EXPECT_TRUE(v[3]["active"]);
    const std::string text = v[4];
    char shown[16];
    std::snprintf(shown, sizeof shown, "%d:%02d.%02d", ms / 60000, ms / 1000 % 60, (ms + 5) / 10 % 100);
    EXPECT_NE(text.find(std::string("0-60 км/ч  ") + shown), std::string::npos) << text;
    EXPECT_NE(text.find("СРЕДНИЙ  1:23.46 / 0:41.00"), std::string::npos) << text;
    EXPECT_NE(text.find("ОЧЕНЬ СЛОЖНЫЙ  - / -"), std::string::npos) << text;
    EXPECT_NE(text.find("волна 3  -"), std::string::npos) << text;
}
