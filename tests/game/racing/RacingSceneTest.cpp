// The shipped racing scene: at every difficulty the seven opponents, started by the scene's
// own buttons, lap its circuit three times, none of them stuck, and the counter sees them
// come round; a car raises dust on the run-off's grass but not on the asphalt drawn over
// it; the level panel holds its buttons, Start included; and each opponent wears its own
// paint on every painted part and on nothing else. Frames of 50 ms (the physics still steps
// every 20 ms) keep it cheap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiLayout.h"
#include "game/racing/AIDIFFICULT.h"
#include "game/racing/TriggerNumRacing.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using kits::vehicle::AIDriver;
using kits::vehicle::CarController;

namespace {

constexpr int kRacingScene = 4;

struct RaceLevelCase {
    const char* button;
    float maxSpeed;
};
void PrintTo(const RaceLevelCase& c, std::ostream* os) { *os << c.button; }

class ShippedRacingScene : public ::testing::TestWithParam<RaceLevelCase> {};

TEST_P(ShippedRacingScene, EveryOpponentLapsTheTrackWithoutGettingStuck) {
    testing_support::SceneFixture f(0.05f);
    f.usePrefs();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kRacingScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(2);

    auto press = [&](const std::string& path) {
        Object* button = f.scene().findPath(path);
        ASSERT_NE(button, nullptr) << path;
        std::string error;
        ASSERT_TRUE(callOperation(*button, "Button", "press", nullptr, &error)) << error;
    };
    press(std::string("/Canvas/Hud/LevelPanel/") + GetParam().button);
    press("/Canvas/Hud/LevelPanel/StartButton");

    std::array<AIDriver*, 7> drivers{};
    std::array<CarController*, 7> cars{};
    for (int i = 0; i < 7; ++i) {
        std::string ai = "/Opponents/Ai" + std::to_string(i + 1);
        Object* driver = f.scene().findPath(ai + "/Driver");
        Object* car = f.scene().findPath(ai + "/Car");
        ASSERT_TRUE(driver && car) << ai;
        drivers[i] = driver->getComponent<AIDriver>();
        cars[i] = car->getComponent<CarController>();
        ASSERT_TRUE(drivers[i] && cars[i]) << ai;
        EXPECT_TRUE(car->compareTag("AI")) << ai;
        EXPECT_EQ(cars[i]->maxSpeed(), GetParam().maxSpeed) << ai << ": the level reached it";
    }

    // Three laps each. A car that stays within a few metres of one spot for long is stuck
    // (a driver backing off a wall moves on within 3 s).
    constexpr int kLaps = 3;
    constexpr float kSpot = 4.0f;
    const double startsAt = 5.5;
    std::array<Vec3, 7> spot{};
    std::array<double, 7> since{}, longestStill{};
    auto allDone = [&] {
        return std::all_of(drivers.begin(), drivers.end(), [&](AIDriver* d) { return d->laps() >= kLaps; });
    };
    double t = 0;
    for (; t < 330 && !allDone(); t += f.dt) {
        f.frames(1);
        for (int i = 0; i < 7; ++i) {
            Vec3 at = cars[i]->object().transform().position();
            if (t < startsAt || drivers[i]->laps() >= kLaps || distance(at, spot[i]) > kSpot) {
                spot[i] = at;
                since[i] = t;
            }
            longestStill[i] = std::max(longestStill[i], t - since[i]);
        }
    }
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("Ai" + std::to_string(i + 1));
        EXPECT_GE(drivers[i]->laps(), kLaps) << "after " << t << " s, at waypoint " << drivers[i]->targetWaypoint;
        EXPECT_LT(longestStill[i], 4.0) << "seconds within " << kSpot << " m of one spot";
    }
    // Three laps of 1.75 km at the lowest level's 135 km/h, bends and start included.
    EXPECT_LT(t, 300.0) << "three laps of the circuit";

    // Armed by the first car half way round, the counter has seen every opponent come by.
    Object* counter = f.scene().findPath("/Race/Triggers/Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_GE(counter->getComponent<game::TriggerNumRacing>()->Num, 7);
    game::AIDIFFICULT::Difficult = 0;
}

TEST(ShippedRacingCircuit, DustOnTheGrassAndNoneOnTheAsphalt) {
    testing_support::SceneFixture f(0.05f);
    f.usePrefs();
    ASSERT_TRUE(f.useContentAssets().empty());
    auto& fx = f.runtime.services().emplace<ParticleSystem>();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kRacingScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(2);
    Object* driver = f.scene().findPath("/Opponents/Ai7/Driver");
    Object* car = f.scene().findPath("/Opponents/Ai7/Car");
    ASSERT_TRUE(driver && car);
    driver->getComponent<AIDriver>()->setEnabled(false);
    // Driven by the test, before the countdown has let anyone go.
    auto* controller = car->getComponent<CarController>();
    controller->canControl = true;
    controller->setDriverInput({.throttle = 1});

    // Down the main straight before the finish line, from 90 km/h.
    struct {
        float x;
        bool dust;
    } lanes[] = {
        {0, false},  // the middle of the asphalt
        {4, false},  // near its edge
        {10, true},  // the run-off between the edge and the barrier
    };
    for (const auto& lane : lanes) {
        controller->placeAtRest({lane.x, 0.6f, -215}, Quat{});
        f.frames(1);
        controller->setSpeedKmh(90);
        fx.clear();
        f.run(1.2);
        EXPECT_GT(controller->speedKmh(), 40.0f);
        EXPECT_EQ(fx.count("dust") > 0, lane.dust) << "at x = " << lane.x << ": " << fx.count("dust") << " dust";
    }
}

TEST(ShippedRacingCircuit, TheLevelPanelHoldsEveryButtonWithRoomToSpare) {
    testing_support::SceneFixture f(0.05f);
    f.usePrefs();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kRacingScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(2);
    Object* low = f.scene().findPath("/Canvas/Hud/LevelPanel/LowButton");
    ASSERT_NE(low, nullptr);
    std::string error;
    ASSERT_TRUE(callOperation(*low, "Button", "press", nullptr, &error)) << error;  // shows Start

    for (Vec2 screen : {Vec2{1280, 720}, Vec2{800, 600}}) {
        const UiLayout layout = layoutUi(f.scene(), screen);
        Object* panel = f.scene().findPath("/Canvas/Hud/LevelPanel");
        ASSERT_NE(panel, nullptr);
        auto rectOf = [&](const Object* o) -> const UiRect* {
            for (const UiElement& e : layout.elements)
                if (e.object == o) return &e.rect;
            return nullptr;
        };
        const UiRect* outer = rectOf(panel);
        ASSERT_NE(outer, nullptr);
        const float margin = 8 * (outer->max.x - outer->min.x) / 260;  // 8 canvas units
        int laidOut = 0;
        for (const auto& child : panel->children()) {
            const UiRect* r = rectOf(child.get());
            ASSERT_NE(r, nullptr) << child->name() << " is not shown";
            ++laidOut;
            EXPECT_GE(r->min.y, outer->min.y + margin) << child->name();
            EXPECT_LE(r->max.y, outer->max.y - margin) << child->name();
            EXPECT_GE(r->min.x, outer->min.x + margin) << child->name();
            EXPECT_LE(r->max.x, outer->max.x - margin) << child->name();
        }
        EXPECT_EQ(laidOut, 6) << "the caption, four levels and Start";
    }
}

TEST(ShippedRacingCircuit, EachOpponentWearsItsPaintOnEveryPaintedPartAndOnNothingElse) {
    testing_support::SceneFixture f(0.05f);
    f.usePrefs();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kRacingScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(1);
    std::set<std::string> paints;
    for (int i = 1; i <= 7; ++i) {
        const std::string ai = "/Opponents/Ai" + std::to_string(i) + "/Car";
        Object* car = f.scene().findPath(ai);
        Object* body = f.scene().findPath(ai + "/Body");
        Renderer* shell = body ? body->findChild("Shell")->getComponent<Renderer>() : nullptr;
        ASSERT_TRUE(car && shell) << ai;
        const std::string paint = shell->materialName();
        paints.insert(paint);
        std::set<const Renderer*> painted;
        for (Renderer* r : body->getComponentsInChildren<Renderer>()) {
            painted.insert(r);
            EXPECT_EQ(r->materialName(), paint) << ai << "/Body/.../" << r->object().name();
        }
        EXPECT_GT(painted.size(), 8u) << ai << ": the shell, wings, nose, lids and the small painted parts";
        // Lamps, plates, trim and wheels keep their own colours.
        for (Renderer* r : car->getComponentsInChildren<Renderer>()) {
            if (painted.count(r)) continue;
            EXPECT_NE(r->materialName().rfind("paint-", 0), 0u) << ai << ": " << r->object().name() << " is painted";
        }
    }
    EXPECT_EQ(paints.size(), 7u) << "every opponent its own paint";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedRacingScene,
                         ::testing::Values(RaceLevelCase{"LowButton", 135}, RaceLevelCase{"normalButton", 240},
                                           RaceLevelCase{"highButton", 260}, RaceLevelCase{"hardButton", 320}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
