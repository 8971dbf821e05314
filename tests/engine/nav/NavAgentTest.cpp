// NavAgent on a running scene: joining the scene's crowd, walking its object, standing
// still when disabled or hidden, following teleports, and its registered fields.
#include "engine/nav/NavAgent.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/nav/NavSceneService.h"
#include "engine/nav/SceneNavMesh.h"
#include "tests/engine/nav/NavTestScenes.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

using navtest::kBuilding;
using testing_support::SceneFixture;

// Height is left out because the agent follows the navmesh, which may lie up to 0.3 off the ground
// in these tests.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool insideBuilding(Vec3 p) { return navtest::inside({p.x, p.y, p.z}, kBuilding); }

// A running scene with the ground-and-building navmesh and one walker south of it.
class NavAgentFixture : public ::testing::Test {
protected:
    // The mesh is built and the walker placed before the component is added, so the agent can join
    // the crowd at once. The walker starts 1 above the ground so that the snapping can be seen.
    void SetUp() override {
        NavMeshResult r = buildSceneNavMesh(f.scene(), navtest::groundWithBuilding());
        ASSERT_TRUE(r.ok()) << r.error;
        walker = &f.create("Walker");
        walker->transform().setPosition({0, 1, -15});
        agent = &walker->addComponent<NavAgent>();
    }
    template <typename Done>
    bool runUntil(double seconds, Done done) {
        return f.runUntil(seconds, done);
    }

    SceneFixture f;
    Object* walker = nullptr;
    NavAgent* agent = nullptr;
    const Vec3 behind{0, 0, 15};
};

TEST_F(NavAgentFixture, WalksItsObjectAroundTheBuilding) {
    // Checked before any frame has run: adding the component is enough to join.
    ASSERT_TRUE(agent->isOnNavMesh());
    f.frames(1);
    EXPECT_NEAR(walker->transform().position().y, 0, 0.3f) << "snapped onto the ground";
    ASSERT_TRUE(agent->setDestination(behind));
    bool entered = false;
    bool facedTravel = true;
    EXPECT_TRUE(runUntil(30, [&] {
        const Vec3 p = walker->transform().position();
        entered |= insideBuilding(p);
        const Vec3 v = agent->velocity();
        // Slow moments are skipped, since the direction of travel means little when setting off or
        // stopping. It also keeps the division below away from zero.
        if (std::hypot(v.x, v.z) > 1) {
            const Vec3 facing = walker->transform().forward();
            // The dot product over the speed is the cosine of the angle between facing and travel;
            // 0.99 allows about 8 degrees.
            facedTravel &= (facing.x * v.x + facing.z * v.z) / std::hypot(v.x, v.z) > 0.99f;
        }
        return agent->arrived();
    }));
    EXPECT_FALSE(entered);
    EXPECT_TRUE(facedTravel);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(flatDistance(walker->transform().position(), behind), 0.5f);
}

TEST_F(NavAgentFixture, DisabledOrHiddenAgentStandsStillAndLeavesTheCrowd) {
    agent->setDestination(behind);
    f.run(2);
    const Vec3 stopped = walker->transform().position();
    // Without this the agent might never have moved, and the standstill checks below would prove
    // nothing.
    EXPECT_GT(flatDistance(stopped, {0, 0, -15}), 3) << "had set off";

    agent->setEnabled(false);
    f.run(2);
    // Exact equality: a disabled agent must not write to its object at all, not even to snap it
    // again.
    EXPECT_EQ(walker->transform().position(), stopped);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(f.scene().service<NavSceneService>()->crowd().walking(agent->agentId()));

    // No destination is set again here or after show(), so walking on depends on the agent keeping
    // its goal while it is out of the crowd.
    agent->setEnabled(true);
    f.run(1);
    EXPECT_GT(flatDistance(walker->transform().position(), stopped), 1) << "walks on";

    walker->hide();
    f.frames(1);
    // Read one frame after hiding, so the comparison covers the frames that follow and not the one
    // in which hiding takes hold.
    const Vec3 hidden = walker->transform().position();
    f.run(1);
    EXPECT_EQ(walker->transform().position(), hidden);
    walker->show();
    EXPECT_TRUE(runUntil(30, [&] { return agent->arrived(); }));
}

TEST_F(NavAgentFixture, MovingTheObjectTeleportsTheAgent) {
    agent->setDestination(behind);
    f.run(1);
    // Moved through the transform and not through the agent, which has to notice the new place by
    // itself. One frame later the object must still be there, not pulled back to its old route.
    walker->transform().setPosition({15, 0, 14});
    f.frames(1);
    EXPECT_LT(flatDistance(walker->transform().position(), {15, 0, 14}), 0.2f);
    EXPECT_TRUE(runUntil(10, [&] { return agent->arrived(); }));

    // Moved while disabled, it rejoins from where it was put.
    agent->setEnabled(false);
    f.frames(1);
    // The frame before let the agent stand disabled. Were it to rejoin from its last walking
    // position near behind, it would be about 15 away and fail the check below.
    walker->transform().setPosition({-15, 0, 15});
    agent->setEnabled(true);
    agent->setDestination({-15, 0, -15});
    f.frames(1);
    EXPECT_LT(flatDistance(walker->transform().position(), {-15, 0, 15}), 0.2f);
    EXPECT_TRUE(runUntil(20, [&] { return agent->arrived(); }));
}

TEST_F(NavAgentFixture, DestinationSetBeforeJoiningIsFollowed) {
    Object& late = f.create("Late");
    // Hidden before the component is added, so the agent starts outside the crowd.
    late.hide();
    late.transform().setPosition({-15, 0, -15});
    NavAgent& a = late.addComponent<NavAgent>();
    // False says that no route was started, but the goal is remembered and followed once the
    // object is shown.
    EXPECT_FALSE(a.setDestination({15, 0, 15})) << "not in the crowd yet";
    f.run(1);
    EXPECT_EQ(late.transform().position(), (Vec3{-15, 0, -15}));
    late.show();
    EXPECT_TRUE(runUntil(30, [&] { return a.arrived(); }));
}

TEST(NavAgentScene, WithoutANavmeshAnAgentStandsStill) {
    SceneFixture f;
    NavGeometry obstaclesOnly;
    obstaclesOnly.addBox({0, 0, 0}, {1, 1, 1});
    NavMeshResult r = buildSceneNavMesh(f.scene(), obstaclesOnly);
    // Not ok with an empty error is a result of its own: there is nothing to walk on. A caller
    // that treats each failed build as an error would reject such scenes.
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.empty()) << "nobody walks here: not an error";
    Object& o = f.create("Zombie");
    o.transform().setPosition({1, 2, 3});
    NavAgent& a = o.addComponent<NavAgent>();
    EXPECT_FALSE(a.setDestination({10, 0, 0}));
    // Warping works without a mesh, and the height of 5 stays as given because there is no ground
    // to snap to.
    a.warp({4, 5, 6});
    f.run(1);
    EXPECT_EQ(o.transform().position(), (Vec3{4, 5, 6}));
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.velocity(), Vec3{});
}

TEST(NavAgentScene, BuildErrorsAreReported) {
    SceneFixture f;
    NavGeometry bad = navtest::groundWithBuilding();
    // One bad number in the flat vertex list must make the whole build fail with a message.
    bad.vertices[1] = std::nanf("");
    NavMeshResult r = buildSceneNavMesh(f.scene(), bad);
    EXPECT_NE(r.error.find("not finite"), std::string::npos) << r.error;
    // The failed build leaves no service behind, which is why the next build on the same scene can
    // succeed. After that one, a further build is refused.
    EXPECT_FALSE(f.scene().service<NavSceneService>());

    ASSERT_TRUE(buildSceneNavMesh(f.scene(), navtest::groundWithBuilding()).ok());
    EXPECT_NE(buildSceneNavMesh(f.scene(), navtest::groundWithBuilding()).error.find("already"), std::string::npos);
}

TEST(NavAgentScene, WorldTrianglesArePlacedByTheirTransform) {
    // A 10 m ground square in local space, moved 100 m along +X and turned 90 degrees.
    NavGeometry g;
    // The quarter turn maps the square onto itself, so the move decides where it lies: centred on
    // (100, 2, 0).
    addWorldTriangles(g, {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2},
                      Mat4::trs({100, 2, 0}, Quat::fromEuler({0, 90, 0}), {1, 1, 1}), true);
    ASSERT_EQ(g.triangleCount(), 2u);
    EXPECT_EQ(g.walkable, (std::vector<uint8_t>{1, 1}));
    NavMeshResult r = NavMesh::build(g, {});
    ASSERT_TRUE(r.ok()) << r.error;
    // The search reaches 1 in each direction, so triangles left in local space around the origin
    // would not be found.
    std::optional<NavPoint> p = r.mesh->findNearest({100, 2, 0}, {1, 1, 1});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 2, 0.3f);
}

TEST(NavAgentRegistry, FieldsAreRegisteredAndCheckedAtLoad) {
    const ClassInfo* info = Registry::instance().find("NavAgent");
    ASSERT_TRUE(info);
    for (const char* name : {"speed", "stoppingDistance", "radius", "height"}) EXPECT_TRUE(info->field(name)) << name;
    ASSERT_TRUE(info->validate);
    FieldCheck check;
    check.pointer = "/objects/0/components/1";
    // Speed 2 is valid, the two negative values are not. Each error's pointer is the component's
    // pointer with the field name appended.
    info->validate({{"radius", -0.5}, {"speed", 2}, {"stoppingDistance", -1}}, check);
    ASSERT_EQ(check.own.size(), 2u);
    EXPECT_EQ(check.own[0].pointer, "/objects/0/components/1/radius");
    EXPECT_EQ(check.own[1].pointer, "/objects/0/components/1/stoppingDistance");

    // Fields set through the registry reach the crowd of a running agent.
    SceneFixture f;
    ASSERT_TRUE(buildSceneNavMesh(f.scene(), navtest::groundWithBuilding()).ok());
    NavAgent& a = f.create("A").addComponent<NavAgent>();
    // No frame runs between the assignment and the check, so the new speed has to reach the crowd
    // right away. 1.25 is exact in binary, which allows comparing with equality.
    info->field("speed")->assign(a, 1.25, RefResolver::none());
    EXPECT_EQ(f.scene().service<NavSceneService>()->crowd().params(a.agentId()).speed, 1.25f);
    EXPECT_EQ(info->field("speed")->read(a), 1.25);
}

}  // namespace
}  // namespace engine
