/*
 * Drives NavCrowd directly, without a scene or objects, on a real navmesh. A typical test adds an
 * agent, gives it a destination and steps the crowd at 60 Hz until the agent arrives or time runs
 * out, watching position and velocity on the way. Enabling takes effect at the next update, while
 * a teleport shows at once, and the tests depend on that order. Others cover growth past the
 * initial capacity, agents that meet, and bad input. The last one measures 200 agents setting off
 * in the same frame.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine {
namespace {

using navtest::kBuilding;

constexpr float kStep = 1.0f / 60;

float distanceXZ(const NavPoint& a, const NavPoint& b) { return std::hypot(a.x - b.x, a.z - b.z); }
float length(const NavPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A crowd on the ground-with-a-building scene, stepped at 60 Hz.
class NavCrowdFixture : public ::testing::Test {
protected:
    // The mesh is kept beside the crowd so that a test can replace the crowd with one of another
    // capacity on the same mesh.
    void SetUp() override {
        NavMeshResult r = NavMesh::build(navtest::groundWithBuilding(), {});
        ASSERT_TRUE(r.ok()) << r.error;
        mesh = r.mesh;
        crowd = std::make_unique<NavCrowd>(mesh);
    }

    // Steps until `done` holds or `seconds` pass; returns whether it held.
    template <typename Done>
    bool runUntil(float seconds, Done done) {
        // The update comes before the check, so the predicate sees the state after each step and
        // whatever it changes counts from the next one. 30 seconds make about 1800 steps.
        for (float t = 0; t < seconds; t += kStep) {
            crowd->update(kStep);
            if (done()) return true;
        }
        return false;
    }
    void run(float seconds) {
        // A predicate that never holds makes the loop use up the whole time.
        runUntil(seconds, [] { return false; });
    }

    std::shared_ptr<const NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;
    const NavPoint start{0, 0, -15};
    const NavPoint behind{0, 0, 15};
};

TEST_F(NavCrowdFixture, WalksAroundTheBuildingToAPointBehindIt) {
    NavAgentId id = crowd->addAgent(start);
    ASSERT_TRUE(crowd->walking(id));
    ASSERT_TRUE(crowd->setDestination(id, behind));
    bool entered = false;
    float furthestSideways = 0;
    const bool arrived = runUntil(30, [&] {
        NavPoint p = crowd->position(id);
        entered |= navtest::inside(p, kBuilding);
        furthestSideways = std::fmax(furthestSideways, std::fabs(p.x));
        return crowd->arrived(id);
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    // Start and goal both have x = 0, so getting further out than the building's edge proves a
    // detour.
    EXPECT_GT(furthestSideways, kBuilding.maxX) << "went round the side of the building";
    EXPECT_LE(distanceXZ(crowd->position(id), behind), 0.5f);
    // arrived() may already hold while the agent is still braking, so it gets a second to come to
    // rest.
    run(1);
    EXPECT_LT(length(crowd->velocity(id)), 0.05f) << "stands at the destination";
}

TEST_F(NavCrowdFixture, DisabledAgentStandsStillAndResumesWhenEnabled) {
    NavAgentId id = crowd->addAgent(start);
    crowd->setDestination(id, behind);
    run(2);
    crowd->setEnabled(id, false);
    // The disabling needs this one update to take effect; the position is read after it.
    crowd->update(kStep);
    const NavPoint stopped = crowd->position(id);
    EXPECT_GT(distanceXZ(stopped, start), 3) << "had set off";
    EXPECT_FALSE(crowd->walking(id));
    run(3);
    EXPECT_EQ(distanceXZ(crowd->position(id), stopped), 0);
    EXPECT_EQ(length(crowd->velocity(id)), 0);
    // Standing still is not arriving: the goal is still far away.
    EXPECT_FALSE(crowd->arrived(id));

    // Re-enabled, the same id carries on from where it stood.
    crowd->setEnabled(id, true);
    crowd->update(kStep);
    EXPECT_TRUE(crowd->walking(id));
    // One step covers little ground, so a small distance shows that it resumed where it stood and
    // did not start over.
    EXPECT_LT(distanceXZ(crowd->position(id), stopped), 0.2f);
    EXPECT_TRUE(runUntil(30, [&] { return crowd->arrived(id); }));
}

TEST_F(NavCrowdFixture, OnlyTheEnabledStateAtUpdateCounts) {
    NavAgentId id = crowd->addAgent(start);
    crowd->setDestination(id, behind);
    run(1);
    // Enabled then disabled within each frame: the agent never moves on.
    const NavPoint before = crowd->position(id);
    for (int frame = 0; frame < 60; ++frame) {
        crowd->setEnabled(id, true);
        // The last call before the update decides. If each call acted at once, the agent could
        // creep forward or lose its route through the toggling.
        crowd->setEnabled(id, false);
        crowd->update(kStep);
    }
    EXPECT_EQ(distanceXZ(crowd->position(id), before), 0);
    // Disabled then enabled within each frame: it keeps walking.
    EXPECT_TRUE(runUntil(30, [&] {
        crowd->setEnabled(id, false);
        crowd->setEnabled(id, true);
        return crowd->arrived(id);
    }));
}

TEST_F(NavCrowdFixture, TeleportMovesAtOnceAndReplans) {
    NavAgentId id = crowd->addAgent(start);
    crowd->setDestination(id, behind);
    run(1);
    crowd->teleport(id, {15, 0.5f, 14});
    // Read without an update in between, so the teleport itself must move the agent and snap it
    // from 0.5 down to the ground.
    NavPoint p = crowd->position(id);
    EXPECT_NEAR(p.x, 15, 0.01f);
    EXPECT_NEAR(p.y, 0, 0.3f) << "snapped to the ground";
    // The destination was not given again; the agent has to plan a new route to it from the new
    // place.
    EXPECT_TRUE(runUntil(10, [&] { return crowd->arrived(id); }));
}

TEST_F(NavCrowdFixture, AFullCrowdMakesRoomWithoutStoppingAnyone) {
    // Room for just two agents, so the five that join later force the crowd to grow while the
    // first two are walking.
    crowd = std::make_unique<NavCrowd>(mesh, 2);
    // Two walk up the west side; five more join once they are under way.
    std::vector<std::pair<NavAgentId, NavPoint>> walkers;
    auto walk = [&](NavPoint from, NavPoint to) {
        const NavAgentId id = crowd->addAgent(from);
        crowd->setDestination(id, to);
        walkers.push_back({id, to});
    };
    walk({-15, 0, -15}, {-15, 0, 15});
    walk({-9, 0, -15}, {-9, 0, 15});
    run(1);
    // Taken right before the others join, to compare the first two across the growth.
    std::vector<NavPoint> place, pace;
    for (auto& [id, goal] : walkers) {
        place.push_back(crowd->position(id));
        pace.push_back(crowd->velocity(id));
    }
    // The five start on the east side at z = -15, -9, -3, 3 and 9 and walk 7 west, well away from
    // the first two, so a loss of pace cannot come from crowding.
    for (int i = 0; i < 5; ++i) walk({15, 0, -15 + 6.0f * i}, {8, 0, -15 + 6.0f * i});
    crowd->update(kStep);
    // Two plus five agents need at least seven places.
    EXPECT_GE(crowd->capacity(), 7);
    for (size_t i = 0; i < 2; ++i) {
        const NavAgentId id = walkers[i].first;
        EXPECT_LT(distanceXZ(crowd->position(id), place[i]), 0.2f) << "agent " << i << " stays where it was";
        // An agent that was added afresh during the growth would start from rest. At a pace of 2,
        // for example, it has to keep more than 1.6.
        EXPECT_GT(length(crowd->velocity(id)), 0.8f * length(pace[i])) << "agent " << i << " keeps its pace";
    }
    for (auto& [id, goal] : walkers) EXPECT_TRUE(crowd->walking(id));
    EXPECT_TRUE(runUntil(20, [&] {
        return std::all_of(walkers.begin(), walkers.end(), [&](auto& w) { return crowd->arrived(w.first); });
    }));
}

TEST_F(NavCrowdFixture, AStandingAgentIsSteeredRoundAndPushedApartFromOneOnTopOfIt) {
    // One stands at rest (and so is parked); a second walks to a point beyond it.
    const NavPoint spot{-12, 0, -10};
    const NavAgentId stander = crowd->addAgent(spot);
    run(1);
    // Start, goal and the standing agent share x = -12, so the straight line leads right through
    // the one that stands.
    const NavAgentId passer = crowd->addAgent({-12, 0, -18});
    crowd->setDestination(passer, {-12, 0, -2});
    // Larger than any distance on this ground, so the first measurement replaces it.
    float closest = 1e9f;
    ASSERT_TRUE(runUntil(10, [&] {
        closest = std::fmin(closest, distanceXZ(crowd->position(passer), crowd->position(stander)));
        return crowd->arrived(passer);
    }));
    EXPECT_GT(closest, 0.6f) << "walked round it, not through it";
    // One put down on top of it: the two push each other apart.
    const NavPoint before = crowd->position(stander);
    // Put down 0.2 beside the standing agent, so the two overlap; a second later they must be more
    // than 0.75 apart.
    const NavAgentId dropped = crowd->addAgent({spot.x + 0.2f, 0, spot.z});
    run(1);
    // The standing agent has to give way too, instead of leaving all the movement to the newcomer.
    EXPECT_GT(distanceXZ(crowd->position(stander), before), 0.03f) << "pushed, not a post";
    EXPECT_GT(distanceXZ(crowd->position(stander), crowd->position(dropped)), 0.75f);
    // Given somewhere to go, it walks again.
    crowd->setDestination(stander, {-15, 0, -15});
    EXPECT_TRUE(runUntil(10, [&] { return crowd->arrived(stander); }));
}

TEST_F(NavCrowdFixture, SpeedAndStoppingDistance) {
    NavAgentParams params;
    params.speed = 2;
    params.stoppingDistance = 4;
    NavAgentId id = crowd->addAgent({-15, 0, -15}, params);
    crowd->setDestination(id, {15, 0, -15});
    float fastest = 0;
    ASSERT_TRUE(runUntil(30, [&] {
        fastest = std::fmax(fastest, length(crowd->velocity(id)));
        return crowd->arrived(id);
    }));
    // The small excess allows for rounding. The lower bound shows that the agent really gets close
    // to its set speed.
    EXPECT_LE(fastest, 2.01f);
    EXPECT_GT(fastest, 1.8f);
    // Arrival is reported on reaching the stopping distance, so the agent may still roll on while
    // it brakes.
    run(2);
    const float left = distanceXZ(crowd->position(id), {15, 0, -15});
    EXPECT_LE(left, 4.0f);
    // With the goal at x = 15 it must come to rest between x = 11 and x = 12.
    EXPECT_GT(left, 3.0f) << "stops short of the goal, braking only a little past the mark";

    // Speed 0 holds an agent in place although it has somewhere to go.
    crowd->setSpeed(id, 0);
    crowd->setDestination(id, {-15, 0, 15});
    const NavPoint held = crowd->position(id);
    run(2);
    EXPECT_LT(distanceXZ(crowd->position(id), held), 0.01f);
}

TEST_F(NavCrowdFixture, OffMeshAgentsAndBadValuesAreHarmless) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A place off the mesh still yields a valid id. Such an agent stands where it was put until a
    // teleport brings it onto the mesh.
    NavAgentId lost = crowd->addAgent({500, 0, 500});
    EXPECT_NE(lost, kNoNavAgent);
    EXPECT_FALSE(crowd->walking(lost));
    EXPECT_FALSE(crowd->setDestination(lost, {500, 0, 501}));
    run(0.5f);
    EXPECT_NEAR(crowd->position(lost).x, 500, 0.01f) << "stands where it was put";
    crowd->teleport(lost, start);
    EXPECT_TRUE(crowd->walking(lost));

    NavAgentId id = crowd->addAgent({nan, 0, 0});
    EXPECT_FALSE(crowd->walking(id));
    // The agent is on the mesh by now, so the refusal is due to the goal that is not a number.
    EXPECT_FALSE(crowd->setDestination(lost, {nan, 0, 0}));
    crowd->setSpeed(lost, nan);
    // The agent was added with default parameters, so the rejected value must leave the default
    // speed in place.
    EXPECT_EQ(crowd->params(lost).speed, NavAgentParams{}.speed);
    // Neither value is a usable time step; the calls just have to return.
    crowd->update(nan);
    crowd->update(-1);

    crowd->removeAgent(id);
    // Removing the same id twice must do no harm, and the calls below with the removed id must not
    // bring it back.
    crowd->removeAgent(id);
    EXPECT_FALSE(crowd->contains(id));
    crowd->setDestination(id, behind);
    crowd->teleport(id, behind);
    EXPECT_EQ(crowd->position(id).x, 0);
}

TEST(NavCrowd, ManyAgentsOnLongRoutesSetOffTogetherWithoutWaiting) {
    // 200 agents on routes of about 700 m through a 1 km block grid, all requested in the
    // same frame: each should walk at close to full speed, not wait its turn for the
    // crowd's own small path planner.
    NavMeshResult r = NavMesh::build(navtest::cityGrid(10), {});
    ASSERT_TRUE(r.ok()) << r.error;
    NavCrowd crowd(r.mesh);
    struct Walker {
        NavAgentId id;
        NavPoint goal;
        float routeLength = 0;
        float arrivedAt = -1;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 200; ++i) {
        // 200 agents share 121 crossings, so agent 121 starts at the same crossing as agent 0. The
        // offset keeps them apart: -1.5 for agent 0 and 0 for agent 121.
        const int a = i % 11, b = (i / 11) % 11;
        const float offset = (i % 3) * 1.5f - 1.5f;
        NavPoint from = navtest::crossing(a, b);
        // The goal lies 4 crossings on one way and 3 the other, wrapping at 11: from a = 9 it goes
        // to 2, which is 7 back.
        Walker w{kNoNavAgent, navtest::crossing((a + 4) % 11, (b + 3) % 11)};
        from.x += offset;
        w.goal.x += offset;
        // Planned on the mesh and not by the crowd, so the expected walking time does not depend
        // on the planner under test.
        NavPath route = r.mesh->findPath(from, w.goal);
        ASSERT_TRUE(route.complete);
        for (size_t k = 1; k < route.points.size(); ++k)
            w.routeLength += distanceXZ(route.points[k - 1], route.points[k]);
        NavAgentParams p;
        p.stoppingDistance = 1.0f;
        w.id = crowd.addAgent(from, p);
        crowd.setDestination(w.id, w.goal);
        walkers.push_back(w);
    }
    // The agents change just their stopping distance, so the default speed applies to all of them.
    const float speed = NavAgentParams{}.speed;
    int done = 0;
    // The time limit ends the loop if someone never arrives; otherwise it stops as soon as all
    // have.
    for (float t = 0; t < 400 && done < int(walkers.size()); t += 0.1f) {
        crowd.update(0.1f);
        for (Walker& w : walkers)
            if (w.arrivedAt < 0 && crowd.arrived(w.id)) {
                // Set once, at the first arrival; -1 marks an agent still under way.
                w.arrivedAt = t;
                ++done;
            }
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        const Walker& w = walkers[i];
        // Needed besides the upper limit, because the -1 of an agent that never arrived would pass
        // that one.
        EXPECT_GE(w.arrivedAt, 0) << "agent " << i;
        // Room for crowding where routes cross and for turning corners.
        EXPECT_LT(w.arrivedAt, w.routeLength / speed * 1.1f + 10) << "agent " << i;
        // Measured at the end of the run. The stopping distance of 1 leaves 0.5 for being pushed
        // about by others.
        EXPECT_LT(distanceXZ(crowd.position(w.id), w.goal), 1.5f) << "agent " << i;
    }
}

}  // namespace
}  // namespace engine
