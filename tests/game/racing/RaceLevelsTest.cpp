// How the difficulty levels show on the shipped circuit. The opponents at the top level
// cover far more ground than at the lowest; and a decent driver in the first car (pure
// pursuit on the centre line, braking for the bends in time, as a test drives) wins at the
// lowest level and finishes behind at least three opponents at the top one. Frames of 50 ms
// keep it cheap (the physics still steps every 20 ms).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/racing/AIDIFFICULT.h"
#include "game/racing/TriggerNumRacing.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleManager.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using kits::vehicle::CarController;

namespace {

constexpr int kRaceLevelsScene = 4;
// The countdown from Start, seconds.
constexpr double kCountdown = 5.0;

Vec3 flatOf(Vec3 v) { return {v.x, 0, v.z}; }

class LevelRace {
public:
    explicit LevelRace(const char* levelButton) : f_(0.05f) {
        f_.usePrefs();
        LoadResult loaded = engine::SceneLoader::standard().loadNow(f_.runtime, kRaceLevelsScene);
        EXPECT_TRUE(loaded.ok()) << (loaded.problems.empty() ? "" : loaded.problems.front());
        f_.frames(2);
        press(std::string("/Canvas/Hud/LevelPanel/") + levelButton);
        press("/Canvas/Hud/LevelPanel/StartButton");
        for (int i = 0; i < 7; ++i) {
            Object* car = f_.scene().findPath("/Opponents/Ai" + std::to_string(i + 1) + "/Car");
            opponents_[i] = car ? car->getComponent<CarController>() : nullptr;
        }
        if (Object* root = f_.scene().findPath("/Track/Waypoints"))
            for (const auto& w : root->children()) line_.push_back(w->transform().position());
    }
    ~LevelRace() { game::AIDIFFICULT::Difficult = 0; }

    void press(const std::string& path) {
        Object* button = f_.scene().findPath(path);
        ASSERT_NE(button, nullptr) << path;
        std::string error;
        ASSERT_TRUE(callOperation(*button, "Button", "press", nullptr, &error)) << error;
    }

    // Metres each opponent drives in `seconds` from the moment they are let go.
    std::array<double, 7> groundCovered(double seconds) {
        f_.run(kCountdown);
        std::array<double, 7> covered{};
        std::array<Vec3, 7> last{};
        for (int i = 0; i < 7; ++i) last[i] = opponents_[i]->object().transform().position();
        for (double t = 0; t < seconds; t += f_.dt) {
            f_.frames(1);
            for (int i = 0; i < 7; ++i) {
                Vec3 at = opponents_[i]->object().transform().position();
                covered[i] += length(flatOf(at - last[i]));
                last[i] = at;
            }
        }
        return covered;
    }

    // Drives the player's car round the lap; the place the counter gives it at the finish,
    // or 0 when it never gets there.
    int drivePlayerToTheFinish(double limit) {
        Object* finishPanel = f_.scene().findPath("/Canvas/FinishPanel");
        Object* counter = f_.scene().findPath("/Race/Triggers/Counter");
        if (!finishPanel || !counter || line_.size() < 3) return 0;
        for (double t = 0; t < limit; t += f_.dt) {
            steerThePlayer();
            f_.frames(1);
            if (finishPanel->live()) return counter->getComponent<game::TriggerNumRacing>()->Num;
        }
        return 0;
    }

private:
    Vec3 at(long i) const {
        long n = static_cast<long>(line_.size());
        return line_[static_cast<size_t>(((i % n) + n) % n)];
    }

    // Pure pursuit on the centre line, at the speed the bends ahead allow with braking in
    // time: 7 m/s² sideways, 6 m/s² of braking.
    void steerThePlayer() {
        CarController* car = kits::vehicle::currentPlayerCar(f_.runtime);
        if (!car) return;
        Vec3 p = car->object().transform().position();
        Quat q = car->object().transform().rotation();
        float v = std::max(car->speedKmh() / 3.6f, 0.0f);
        // The segment the car is on, looked for near the last one.
        long best = segment_, n = static_cast<long>(line_.size());
        float bestDistance = INFINITY;
        for (long k = segment_ - 2; k <= segment_ + 6; ++k) {
            Vec3 a = at(k), ab = flatOf(at(k + 1) - a);
            float t = clamp(dot(flatOf(p - a), ab) / std::max(dot(ab, ab), 1e-4f), 0.0f, 1.0f);
            float d = length(flatOf(p - (a + ab * t)));
            if (d < bestDistance) bestDistance = d, best = ((k % n) + n) % n;
        }
        segment_ = best;
        // The aim point, a speed-dependent distance along the line from the next point.
        float reach = std::max(10.0f, 0.6f * v);
        Vec3 from = flatOf(p);
        long i = segment_ + 1;
        Vec3 aim = flatOf(at(i));
        for (float left = reach; left > 0; ++i) {
            Vec3 to = flatOf(at(i));
            float leg = length(to - from);
            if (leg >= left) {
                aim = from + (to - from) * (left / leg);
                break;
            }
            left -= leg;
            from = to;
        }
        Vec3 local = q.conjugate() * (aim - flatOf(p));
        float alpha = std::atan2(local.x, local.z);
        float wheel = std::atan(2 * car->wheelbase * std::sin(alpha) / reach) * kRadToDeg;
        float lock = std::max(car->steerLockAt(v * 3.6f), 1.0f);
        float steer = clamp(wheel / lock, -1.0f, 1.0f);
        // The slowest the bends within braking reach allow.
        float target = car->maxSpeed() / 3.6f, ahead = length(flatOf(at(segment_ + 1) - p));
        for (long j = segment_ + 1; ahead < 250; ++j) {
            Vec3 in = flatOf(at(j) - at(j - 1)), out = flatOf(at(j + 1) - at(j));
            float li = length(in), lo = length(out);
            float turn = std::acos(clamp(dot(in, out) / std::max(li * lo, 1e-4f), -1.0f, 1.0f));
            if (turn > 0.02f) {
                float radius = 0.5f * std::min(li, lo) / std::tan(0.5f * turn);
                target = std::min(target, std::sqrt(7.0f * radius + 2 * 6.0f * ahead));
            }
            ahead += lo;
        }
        Input& in = f_.runtime.input();
        in.setAxis(Axis::Steer, steer);
        in.setAxis(Axis::Throttle, v < target - 0.5f ? 1.0f : 0.0f);
        in.setAxis(Axis::Brake, v > target + 1.0f ? 1.0f : 0.0f);
    }

    testing_support::SceneFixture f_;
    std::array<CarController*, 7> opponents_{};
    std::vector<Vec3> line_;
    long segment_ = 0;
};

double meanOf(const std::array<double, 7>& a) { return std::accumulate(a.begin(), a.end(), 0.0) / a.size(); }

TEST(RaceLevels, TheTopLevelCoversAThirdMoreGroundThanTheLowest) {
    std::array<double, 7> low = LevelRace("LowButton").groundCovered(75);
    std::array<double, 7> hard = LevelRace("hardButton").groundCovered(75);
    EXPECT_GE(meanOf(hard), 1.3 * meanOf(low)) << "low " << meanOf(low) << " m, hard " << meanOf(hard) << " m";
    // Nobody at the lowest level dawdles round: a lap of 1.75 km is most of the way done.
    EXPECT_GT(*std::min_element(low.begin(), low.end()), 1200.0);
}

TEST(RaceLevels, ADecentDriverWinsAtTheLowestLevelAndIsBeatenAtTheTop) {
    LevelRace low("LowButton");
    EXPECT_EQ(low.drivePlayerToTheFinish(200), 1);
    LevelRace hard("hardButton");
    const int place = hard.drivePlayerToTheFinish(200);
    EXPECT_GE(place, 4) << "at least three opponents ahead";
}

}  // namespace
