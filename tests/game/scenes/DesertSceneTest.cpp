// The shipped desert ring is fair to drive: a car that runs wide off the tarmac has 10 m of
// open sand before anything solid, all the way round (the checkpoint gate over the road is
// the one thing meant to stand there; the dunes are sand a car climbs). And the ground laid
// over the sand, the gravel verge, hard-pan and dirt track, raises dust as the sand does,
// while the tarmac does not.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Particles.h"
#include "engine/scene/SceneLoader.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

constexpr int kDesertScene = 6;
// The ring: straights at x = +-80 from z = -150 to 150, half circles of radius 80 round
// (0, +-150); the tarmac is 14 m wide.
constexpr float kStraightX = 80, kStraightZ = 150, kRadius = 80, kHalfWidth = 7;
constexpr float kClear = 10;

struct Station {
    Vec3 at;
    Vec3 outwards;
};

// Every metre of the ring's centre line, with the way out of the ring there.
std::vector<Station> centreLine() {
    std::vector<Station> out;
    for (float z = -kStraightZ; z <= kStraightZ; z += 1) {
        out.push_back({{kStraightX, 0, z}, {1, 0, 0}});
        out.push_back({{-kStraightX, 0, z}, {-1, 0, 0}});
    }
    const int steps = static_cast<int>(std::numbers::pi_v<float> * kRadius);
    for (int i = 0; i <= steps; ++i) {
        const float a = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        const Vec3 north{std::cos(a), 0, std::sin(a)}, south{std::cos(a), 0, -std::sin(a)};
        out.push_back({Vec3{0, 0, kStraightZ} + north * kRadius, north});
        out.push_back({Vec3{0, 0, -kStraightZ} + south * kRadius, south});
    }
    return out;
}

}  // namespace

TEST(ShippedDesert, NothingSolidStandsWithinTenMetresOfTheTarmac) {
    testing_support::SceneFixture f(0.05f);
    f.usePrefs();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kDesertScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(2);
    const PhysicsWorld& world = PhysicsSystem::of(f.scene()).world();

    // A ball at bumper height rolled from the centre line out across the tarmac and the clear
    // sand beyond it, to each side, every metre round the ring.
    constexpr float kBall = 0.5f, kHeight = 0.9f;
    int stations = 0;
    std::vector<std::string> found;
    for (const Station& s : centreLine()) {
        for (float side : {1.0f, -1.0f}) {
            ++stations;
            const Vec3 from = s.at + Vec3{0, kHeight, 0};
            auto hit = world.sphereCast(from, kBall, s.outwards * side, kHalfWidth + kClear - kBall);
            if (!hit || (hit->body && hit->body->motion() != BodyMotion::Static)) continue;  // the player's car
            Collider* c = Collider::fromUser(hit->collider);
            const std::string name = c ? c->object().name() : "?";
            const bool gate = name.rfind("Gate", 0) == 0 && std::abs(s.at.z) < 2;
            if (gate || name.rfind("Dune", 0) == 0) continue;
            found.push_back(name + " at (" + std::to_string(hit->point.x) + ", " + std::to_string(hit->point.z) + ")");
        }
    }
    EXPECT_GT(stations, 2000);
    EXPECT_TRUE(found.empty()) << found.size() << " solid within reach of the road, first: " << found.front();
}

TEST(ShippedDesert, TheGroundOverTheSandRaisesDustAndTheTarmacNone) {
    testing_support::SceneFixture f(0.05f);
    f.usePrefs();
    ASSERT_TRUE(f.useContentAssets().empty());
    auto& fx = f.runtime.services().emplace<ParticleSystem>();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kDesertScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(2);
    auto* car = f.scene().findComponent<kits::vehicle::CarController>();
    ASSERT_NE(car, nullptr) << "no player car";
    car->setDriverInput({.throttle = 1});

    // Driven north at 60 km/h along each for a second.
    struct {
        const char* ground;
        float x, z;
        bool dust;
    } grounds[] = {
        {"the tarmac", 82, -100, false},
        {"the gravel verge", 88, -100, true},
        {"a hard-pan", -30, 50, true},
        {"the sand", -40, -10, true},
    };
    for (const auto& g : grounds) {
        car->placeAtRest({g.x, 0.6f, g.z}, Quat{});
        f.frames(1);
        car->setSpeedKmh(60);
        fx.clear();
        f.run(1.0);
        EXPECT_GT(car->speedKmh(), 30.0f) << g.ground;
        EXPECT_EQ(fx.count("dust") > 0, g.dust) << "on " << g.ground << ": " << fx.count("dust") << " dust";
    }
}
