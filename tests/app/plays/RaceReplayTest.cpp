// A whole race replayed from a recorded input script: the top level, the countdown, then the
// player's car driven round the circuit by the recorded throttle, brake and steering until
// it crosses the finish, the seven opponents racing it. The simulation is deterministic, so
// the finish frame, the counted place, the opponents' progress and every car's final pose
// are the recorded run's, exactly (to a millimetre and a hundredth of a degree, which no
// drifting run stays within for a whole race).
//
// The script and the figures belong to the circuit: when the racing scene changes, record
// them again with
//
//   DRIVETOWN_RECORD_RACE=1 build/default/tests/app_tests --gtest_filter=RaceReplay.*
//
// which drives the player's car round the opponents' waypoints, writes both files to
// tests/app/data/ and then checks the replay against them as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "tests/app/GameRun.h"

namespace {

using nlohmann::json;

const std::string kDataDir = DRIVETOWN_APP_TEST_DATA;
const std::string kScriptFile = kDataDir + "/race_to_the_finish.txt";
const std::string kFiguresFile = kDataDir + "/race_to_the_finish.json";
const char* kGameArgs = "--prefs :memory: --scene 4";

// The player's car (a fresh store's choice) and the opponents'.
const char* kCars[] = {"/Car0",
                       "/Opponents/Ai1/Car",
                       "/Opponents/Ai2/Car",
                       "/Opponents/Ai3/Car",
                       "/Opponents/Ai4/Car",
                       "/Opponents/Ai5/Car",
                       "/Opponents/Ai6/Car",
                       "/Opponents/Ai7/Car"};
const char* kDrivers[] = {"/Opponents/Ai1/Driver", "/Opponents/Ai2/Driver", "/Opponents/Ai3/Driver",
                          "/Opponents/Ai4/Driver", "/Opponents/Ai5/Driver", "/Opponents/Ai6/Driver",
                          "/Opponents/Ai7/Driver"};

// The console lines that print the figures, after the race: the frame, the counted place,
// each opponent's waypoints passed and each car's pose.
std::string figureQueries() {
    std::string q = "time\nget /Race/Triggers/Counter TriggerNumRacing.Num\n";
    for (const char* d : kDrivers) q += std::string("get ") + d + " AIDriver.passed\n";
    for (const char* c : kCars) q += std::string("get ") + c + "\n";
    return q;
}

// The figures from the values those lines print.
json figuresFrom(const std::vector<json>& v) {
    json f;
    f["finishFrame"] = v.at(0)["frame"];
    f["place"] = v.at(1);
    for (size_t i = 0; i < std::size(kDrivers); ++i) f["passed"].push_back(v.at(2 + i));
    for (size_t i = 0; i < std::size(kCars); ++i) {
        const json& car = v.at(2 + std::size(kDrivers) + i);
        f["cars"].push_back({{"position", car["position"]}, {"rotation", car["rotation"]}});
    }
    return f;
}

// Drives the player's car round the opponents' waypoints in a game of this process and
// writes what it did as a console script: the level and start lines, then a throttle,
// brake and steering change at most every few frames, until the finish is crossed.
class RaceRecorder {
public:
    RaceRecorder() {
        app::Options o;
        o.headless = true;
        o.prefs = ":memory:";
        o.scene = 4;
        if (auto e = session_.open(o, false)) ADD_FAILURE() << *e;
        console_ = std::make_unique<app::Console>(session_.runtime(), session_.consoleHost(), out_, 1.0f / 60.0f);
    }

    std::string record() {
        for (const char* line : {"frames 2", "click /Canvas/Hud/LevelPanel/hardButton",
                                 "click /Canvas/Hud/LevelPanel/StartButton", "input throttle 1"})
            play(line);
        // The player's car, by path: the opponents' cars register as the current one too.
        car_ = ask("vehicle")["path"].get<std::string>();
        std::vector<std::array<float, 2>> path;
        const std::string root = ask("get /Opponents/Ai1/Driver AIDriver.waypoints").get<std::string>();
        const json waypoints = ask("get " + root);
        for (auto& n : waypoints["children"]) {
            json p = ask("get " + root + "/" + n.get<std::string>())["position"];
            path.push_back({p[0].get<float>(), p[2].get<float>()});
        }
        constexpr int kChunk = 3;         // frames between input changes
        constexpr int kLimit = 60 * 240;  // no race lasts four minutes
        int pending = 0;
        std::string steerWas, throttleWas = "1", brakeWas = "0";
        for (int frame = 0; frame < kLimit; ++frame) {
            if (frame % kChunk == 0) {
                const Controls c = drive(path);
                auto change = [&](const char* axis, std::string& was, const std::string& now) {
                    if (now == was) return;
                    // Frames already run one by one, written as one line.
                    if (pending) script_ += "frames " + std::to_string(pending) + "\n", pending = 0;
                    play(std::string("input ") + axis + " " + now);
                    was = now;
                };
                change("steer", steerWas, c.steer);
                change("throttle", throttleWas, c.throttle);
                change("brake", brakeWas, c.brake);
            }
            console_->execute("frames 1");
            ++pending;
            if (!ask("get /Race/Triggers")["active"].get<bool>()) break;
        }
        if (pending) script_ += "frames " + std::to_string(pending) + "\n";
        return script_;
    }

private:
    struct Controls {
        std::string steer, throttle, brake;
    };

    // Pure pursuit at a point ahead on the loop, full throttle where the way ahead is
    // straight and a bend's speed where it turns.
    Controls drive(const std::vector<std::array<float, 2>>& path) {
        json pose = ask("get " + car_);
        const float x = pose["position"][0].get<float>(), z = pose["position"][2].get<float>();
        const float yaw = pose["rotation"][1].get<float>() * std::numbers::pi_v<float> / 180.0f;
        const float speed = ask("get " + car_ + " CarController.speedKmh").get<float>();
        const size_t n = path.size();
        size_t near = 0;
        for (size_t i = 1; i < n; ++i)
            if (std::hypot(path[i][0] - x, path[i][1] - z) < std::hypot(path[near][0] - x, path[near][1] - z)) near = i;
        // The first waypoint ahead of the nearest one that is at least `reach` metres off.
        auto ahead = [&](float reach) {
            for (size_t k = 1; k < n; ++k) {
                const auto& p = path[(near + k) % n];
                if (std::hypot(p[0] - x, p[1] - z) >= reach) return p;
            }
            return path[(near + 1) % n];
        };
        auto bearing = [&](const std::array<float, 2>& p) {
            const float dx = p[0] - x, dz = p[1] - z;
            // Positive to the right of the car's heading.
            float a = std::atan2(dx, dz) - yaw;
            constexpr float kPi = std::numbers::pi_v<float>;
            while (a > kPi) a -= 2 * kPi;
            while (a < -kPi) a += 2 * kPi;
            return a;
        };
        const float turn = bearing(ahead(std::max(10.0f, speed * 0.25f)));
        const float bend = std::fabs(bearing(ahead(40.0f)));
        const float target = bend < 0.2f ? 130.0f : 70.0f;
        char steer[16];
        std::snprintf(steer, sizeof steer, "%.2f", std::clamp(turn * 2.5f, -1.0f, 1.0f));
        const bool slow = speed > target + 10;
        return {steer, slow ? "0" : "1", slow ? "1" : "0"};
    }

    void play(const std::string& line) {
        if (auto e = console_->execute(line)) ADD_FAILURE() << line << ": " << *e;
        script_ += line + "\n";
    }

    json ask(const std::string& line) {
        out_.str("");
        if (auto e = console_->execute(line)) {
            ADD_FAILURE() << line << ": " << *e;
            return nullptr;
        }
        return json::parse(out_.str(), nullptr, false);
    }

    app::GameSession session_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    std::string script_;
    std::string car_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void expectPose(const json& got, const json& want, const std::string& what) {
    for (const char* key : {"position", "rotation"})
        for (size_t i = 0; i < 3; ++i) {
            const double tolerance = key[0] == 'p' ? 1e-3 : 1e-2;
            EXPECT_NEAR(got[key][i].get<double>(), want[key][i].get<double>(), tolerance)
                << what << " " << key << "[" << i << "]";
        }
}

}  // namespace

TEST(RaceReplay, ARecordedRaceFinishesOnTheSameFrameWithTheSamePlacesAndPoses) {
    if (const char* record = std::getenv("DRIVETOWN_RECORD_RACE"); record && std::string(record) == "1") {
        const std::string script = RaceRecorder().record();
        std::ofstream(kScriptFile) << script;
        app_test::RunResult r = app_test::runGame(script + figureQueries(), kGameArgs);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ofstream(kFiguresFile) << figuresFrom(r.values()).dump(1) << "\n";
    }
    const std::string script = readFile(kScriptFile);
    const json want = json::parse(readFile(kFiguresFile), nullptr, false);
    ASSERT_FALSE(script.empty()) << kScriptFile;
    ASSERT_TRUE(want.is_object()) << kFiguresFile;

    // The script ends on the frame the finish is crossed: one frame before, the race is on.
    const size_t last = script.rfind("frames ", script.size() - 2);
    ASSERT_NE(last, std::string::npos);
    const int lastFrames = std::stoi(script.substr(last + 7));
    std::string run = script.substr(0, last);
    if (lastFrames > 1) run += "frames " + std::to_string(lastFrames - 1) + "\n";
    run += "get /Race/Triggers\nframes 1\nget /Race/Triggers\n";
    app_test::RunResult r = app_test::runGame(run + figureQueries(), kGameArgs);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> v = r.values();
    ASSERT_GE(v.size(), 2u);
    EXPECT_TRUE(v[0]["active"]) << "the race is on a frame before the recorded finish";
    EXPECT_FALSE(v[1]["active"]) << "and over at it";
    v.erase(v.begin(), v.begin() + 2);
    const json got = figuresFrom(v);

    EXPECT_EQ(got["finishFrame"], want["finishFrame"]);
    EXPECT_EQ(got["place"], want["place"]);
    EXPECT_EQ(got["passed"], want["passed"]) << "the opponents' waypoints passed";
    ASSERT_EQ(got["cars"].size(), want["cars"].size());
    for (size_t i = 0; i < want["cars"].size(); ++i) expectPose(got["cars"][i], want["cars"][i], kCars[i]);
}
