// Every driving scene has solid edges. For each edge of each scene the player's car is put
// inside it, turned to face it and driven there flat out; then it is thrown at the same edge
// at 400 km/h, well past any car's top speed, which a thin or shallow wall lets through.
// Wherever it hits, it must stay on the ground and inside the scene: nothing may let a car
// drive off the world and fall for ever. The racing circuit's barriers keep a car far from
// its world's edges; the racing play-through throws it at them instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "tests/app/GameRun.h"

namespace {

struct Scene {
    int index;
    const char* name;
    float spawnHeading;  // degrees from +z towards +x, the way the player's car starts out
    float halfX, halfZ;  // the ground: the car's centre must stay inside it
    float faceX, faceZ;  // where the solid edge starts, seen from inside
};

struct Edge {
    const char* name;
    float heading;  // degrees from +z towards +x, facing out
    float dx, dz;   // outwards
};

constexpr Edge kEdges[] = {
    {"north", 0, 0, 1},
    {"east", 90, 1, 0},
    {"south", 180, 0, -1},
    {"west", -90, -1, 0},
};

constexpr Scene kScenes[] = {
    {2, "free road", 90, 152, 152, 140, 140},
    {3, "zombie arena", 0, 121, 121, 120, 120},
    {5, "speed test", 0, 200, 1100, 196, 1096},
    {6, "desert", 0, 300, 500, 296, 496},
};

constexpr float kApproach = 45;     // metres from the edge where a drive starts
constexpr float kTopSpeed = 111.2;  // 400 km/h in m/s

// The car turns about a quarter circle in 1.4 s at full throttle and full lock from rest.
std::string turnTowards(float from, float to) {
    float turn = std::remainder(to - from, 360.0f);
    if (std::abs(turn) < 1) return "";
    const bool uTurn = std::abs(turn) > 135;  // always made to the right
    std::ostringstream s;
    s << "input steer " << (turn > 0 || uTurn ? 1 : -1) << "\n"
      << "run " << (uTurn ? 2.3 : 1.4) << "\n"
      << "input steer 0\n";
    return s.str();
}

std::string samples(int count, float every) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "run " + std::to_string(every) + "\nvehicle\n";
    return s;
}

std::string edgeScript(const Scene& scene, const Edge& edge) {
    const float face = edge.dx != 0 ? scene.faceX : scene.faceZ;
    const float start = face - kApproach;
    // A U-turn to the right swings the car about 10 m to its right: start it 5 m to the left,
    // so it turns round inside a street.
    const float heading = scene.spawnHeading * std::numbers::pi_v<float> / 180;
    const bool uTurn = std::abs(std::remainder(edge.heading - scene.spawnHeading, 360.0f)) > 135;
    const float shift = uTurn ? 5.0f : 0.0f;
    const float x = edge.dx * start - shift * std::cos(heading);
    const float z = edge.dz * start + shift * std::sin(heading);
    std::ostringstream s;
    s << "frames 2\n"
      // The speed test takes the controls away once its target is reached; set it out of reach.
      << (scene.index == 5 ? "set /SpeedTest TestSpeed.mspeed 1000\n" : "") << "move vehicle " << x << " 1 " << z
      << "\n"
      << "input throttle 1\n"
      << turnTowards(scene.spawnHeading, edge.heading) << samples(16, 0.5f) << "move vehicle " << edge.dx * start
      << " 1 " << edge.dz * start << "\n"
      << "set vehicle CarController.maxSpeed 400\n"
      << "frames 1\n"
      << "set vehicle Rigidbody.velocity [" << edge.dx * kTopSpeed << ",0," << edge.dz * kTopSpeed << "]\n"
      << samples(12, 0.125f);
    return s.str();
}

// Runs one edge of one scene; fails on its own, so every edge of every scene is reported.
void checkEdge(const Scene& scene, const Edge& edge) {
    app_test::RunResult r =
        app_test::runGame(edgeScript(scene, edge), "--prefs :memory: --scene " + std::to_string(scene.index));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto v = r.values();
    ASSERT_EQ(v.size(), 28u);

    const float face = edge.dx != 0 ? scene.faceX : scene.faceZ;
    float nearest = -1e9f;  // furthest out along the edge's direction during the flat-out drive
    for (size_t i = 0; i < v.size(); ++i) {
        ASSERT_TRUE(v[i].is_object()) << "no player car";
        const auto& p = v[i]["position"];
        const float x = p[0], y = p[1], z = p[2];
        const std::string when = (i < 16 ? "driven, sample " : "thrown, sample ") + std::to_string(i);
        ASSERT_GT(y, -5) << when << ": the car fell off the world at " << p;
        ASSERT_LE(std::abs(x), scene.halfX) << when << ": the car left the ground at " << p;
        ASSERT_LE(std::abs(z), scene.halfZ) << when << ": the car left the ground at " << p;
        if (i < 16) nearest = std::max(nearest, x * edge.dx + z * edge.dz);
    }
    EXPECT_GT(nearest, face - 8) << "the flat-out drive never reached the edge";
    const auto& last = v.back()["position"];
    EXPECT_GT(last[0].get<float>() * edge.dx + last[2].get<float>() * edge.dz, face - 8)
        << "the thrown car ends against the edge";
}

}  // namespace

TEST(WorldEdgesPlay, TheCarStaysOnTheGroundAtEveryEdgeOfEveryDrivingScene) {
    for (const Scene& scene : kScenes) {
        for (const Edge& edge : kEdges) {
            SCOPED_TRACE(std::string(scene.name) + ", " + edge.name + " edge");
            checkEdge(scene, edge);
        }
    }
}
