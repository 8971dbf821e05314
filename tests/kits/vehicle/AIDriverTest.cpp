// The AI driver on a test loop: it waits while its car's control flag is off, laps the loop
// without leaving it, gets past a car standing in its way without running into it, and
// backs off a wall it is stuck against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/CarController.h"
#include "tests/kits/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

using engine::Vec3;
using kits::vehicle::AIDriver;
using kits::vehicle::CarController;

class AiDriving : public ::testing::Test, public VehicleFixture {
protected:
    // A rounded rectangle driven clockwise seen from above (+X right, +Z ahead): up the
    // left side, across the top, down the right side and back; bends of `radius` in 15°
    // steps.
    engine::Object& loop(float halfX, float halfZ, float radius) {
        engine::Object& track = create("Track");
        struct Bend {
            float cx, cz, from;  // centre, and the bearing it starts at (degrees from +Z to +X)
        };
        const Bend bends[] = {{-halfX + radius, halfZ - radius, 270},
                              {halfX - radius, halfZ - radius, 0},
                              {halfX - radius, -halfZ + radius, 90},
                              {-halfX + radius, -halfZ + radius, 180}};
        for (const Bend& b : bends)
            for (int s = 0; s <= 6; ++s) {
                float a = (b.from + 15.0f * s) * engine::kDegToRad;
                Vec3 p{b.cx + radius * std::sin(a), 0, b.cz + radius * std::cos(a)};
                create(("W" + std::to_string(points.size())).c_str(), &track).transform().setPosition(p);
                points.push_back(p);
            }
        return track;
    }

    // Metres from `p` to the nearest leg of the loop.
    float offLoop(Vec3 p) const {
        float best = INFINITY;
        for (size_t i = 0; i < points.size(); ++i) {
            Vec3 a = points[i], b = points[(i + 1) % points.size()];
            Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
            float t = std::clamp(engine::dot(ap, ab) / engine::dot(ab, ab), 0.0f, 1.0f);
            best = std::min(best, engine::length(ap - ab * t));
        }
        return best;
    }

    std::vector<Vec3> points;
};

TEST_F(AiDriving, WaitsForTheControlFlagThenCompletesALap) {
    ground();
    engine::Object& track = loop(60, 40, 15);
    // On the left straight, heading up it (+Z) towards the first bend.
    CarController& c = car("Ai1", {-60, 0.6f, -10});
    c.setMaxSpeed(240);
    c.setEngineTorque(180);
    c.setBrakeTorque(6000);
    c.canControl = false;
    auto& ai = c.object().addComponent<AIDriver>();
    ai.waypoints = &track;

    run(3.0);
    Vec3 parked = c.object().transform().position();
    EXPECT_LT(engine::distance(parked, {-60, parked.y, -10}), 0.3f);

    c.canControl = true;
    float worst = 0, fastest = 0;
    double t = 0;
    for (; t < 90 && ai.laps() < 1; t += dt) {
        frames(1);
        worst = std::max(worst, offLoop(c.object().transform().position()));
        fastest = std::max(fastest, c.speedKmh());
    }
    EXPECT_GE(ai.laps(), 1) << "after " << t << " s, waypoint " << ai.targetWaypoint;
    EXPECT_LT(worst, 6.0f) << "it left the loop";
    EXPECT_GT(fastest, 60.0f) << "it drove, not crept";
    EXPECT_LT(t, 60.0) << "a 350 m lap";
}

TEST_F(AiDriving, GetsPastACarStandingInItsWayWithoutRammingIt) {
    ground(400, 1000);
    engine::Object& track = create("Track");
    // A long straight out along +Z and back, far wider than the test needs.
    const Vec3 loopPoints[] = {{0, 0, 0}, {0, 0, 400}, {30, 0, 400}, {30, 0, 0}};
    for (int i = 0; i < 4; ++i)
        create(("W" + std::to_string(i)).c_str(), &track).transform().setPosition(loopPoints[i]);
    CarController& blocker = car("Blocker", {0, 0.6f, 120});
    blocker.canControl = false;
    CarController& c = car("Ai1", {0, 0.6f, 10});
    c.setMaxSpeed(240);
    c.setEngineTorque(300);
    auto& ai = c.object().addComponent<AIDriver>();
    ai.waypoints = &track;
    run(1.0);

    float pushed = 0;
    for (int i = 0; i < 60 * 12 && c.object().transform().position().z < 140; ++i) {
        frames(1);
        pushed = std::max(pushed, engine::length(blocker.chassis()->linearVelocity()) * 3.6f);
    }
    EXPECT_LT(pushed, 8.0f) << "the standing car was rammed";
    EXPECT_GT(c.object().transform().position().z, 140.0f) << "it got past";
}

TEST_F(AiDriving, BacksOffAWallItIsStuckAgainst) {
    ground();
    // Nose to a wall, with the way on lying off to the right.
    engine::Object& wall = create("Wall");
    wall.transform().setPosition({0, 1, 3.0f});
    wall.addComponent<engine::BoxCollider>().setSize({40, 2, 1});
    engine::Object& track = create("Track");
    const Vec3 loopPoints[] = {{30, 0, 0}, {30, 0, -40}, {-30, 0, -40}, {-30, 0, 0}};
    for (int i = 0; i < 4; ++i)
        create(("W" + std::to_string(i)).c_str(), &track).transform().setPosition(loopPoints[i]);
    CarController& c = car("Ai1", {0, 0.6f, 0});
    auto& ai = c.object().addComponent<AIDriver>();
    ai.waypoints = &track;

    float furthest = 0;
    for (int i = 0; i < 60 * 20 && ai.passed < 1; ++i) {
        frames(1);
        furthest = std::max(furthest, c.object().transform().position().x);
    }
    EXPECT_GE(ai.passed, 1) << "got no further than x = " << furthest;
    EXPECT_LT(c.object().transform().position().z, 2.5f) << "it went through the wall";
}

}  // namespace
}  // namespace vehicle_test
