/*
 * Builds navigation meshes from small hand-made triangle scenes and checks what queries on them
 * return. Nearly every test goes the same way: geometry and settings go into NavMesh::build,
 * buildOrFail hands back the mesh, and findPath or findNearest is asked about points whose answer
 * follows from the scene's dimensions. The parameterised suite goes the other way, spoiling one
 * thing in a valid scene and expecting a build error that names it. Search extents matter
 * throughout: they are kept narrow where a wide search could snap to other ground and hide a
 * failure.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/engine/nav/NavTestScenes.h"

namespace engine {
namespace {

using navtest::kBuilding;

// Reports a failed build without stopping the test, since gtest's fatal ASSERT macros cannot be
// used in a function that returns a value. The mesh may therefore be null, and callers assert on
// it before using it.
std::shared_ptr<NavMesh> buildOrFail(const NavGeometry& g, const NavMeshSettings& s = {}) {
    NavMeshResult r = NavMesh::build(g, s);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.mesh;
}

TEST(NavMesh, PathGoesAroundABuilding) {
    auto mesh = buildOrFail(navtest::groundWithBuilding());
    ASSERT_TRUE(mesh);
    // Both ends lie on x = 0, on opposite sides of a box that spans z -5 to 5, so the direct line
    // runs through its middle. A detour needs at least one corner, hence three points or more.
    NavPath path = mesh->findPath({0, 0, -15}, {0, 0, 15});
    ASSERT_TRUE(path.complete);
    ASSERT_GE(path.points.size(), 3u) << "a straight line would run through the building";
    EXPECT_NEAR(path.points.front().z, -15, 0.01f);
    EXPECT_NEAR(path.points.back().z, 15, 0.01f);
    // Starts at 1 because each leg joins a point to the one before it. A leg that only touches the
    // footprint's edge does not count as crossing.
    for (size_t i = 1; i < path.points.size(); ++i)
        EXPECT_FALSE(navtest::segmentCrosses(path.points[i - 1], path.points[i], kBuilding)) << "leg " << i;
}

TEST(NavMesh, RoofsAndClosedInteriorsAreNotWalkable) {
    auto mesh = buildOrFail(navtest::groundWithBuilding());
    ASSERT_TRUE(mesh);
    // Searching from the roof with room to spare finds only the street, never the roof
    // (y 8) nor the floor enclosed by the box (inside the footprint).
    const NavPoint wide{12, 12, 12};
    // The probes sit just above the roof, just above the enclosed floor, and halfway up inside the
    // box. The street is 5 m or less sideways from each, within reach of the wide search.
    for (NavPoint probe : {NavPoint{0, 8.1f, 0}, NavPoint{0, 0.1f, 0}, NavPoint{3, 4, -3}}) {
        std::optional<NavPoint> p = mesh->findNearest(probe, wide);
        ASSERT_TRUE(p) << probe.x << " " << probe.y << " " << probe.z;
        EXPECT_NEAR(p->y, 0, 0.3f);
        EXPECT_FALSE(navtest::inside(*p, kBuilding)) << p->x << " " << p->z;
    }
    // Keeping the enclosed floor switches on more polygons; it stays unreachable either way.
    NavMeshSettings keep;
    keep.dropEnclosedGround = false;
    auto withFloor = buildOrFail(navtest::groundWithBuilding(), keep);
    ASSERT_TRUE(withFloor);
    // Both meshes come from the same geometry, so the extra polygons can only come from the
    // changed flag.
    EXPECT_GT(withFloor->walkablePolygonCount(), mesh->walkablePolygonCount());
    // The goal extents are 1 m while the walls stand 5 m away, so the goal cannot snap to the
    // street and turn this into a complete path.
    EXPECT_FALSE(withFloor->findPath({0, 0, -15}, {0, 0.1f, 0}, {1, 1, 1}).complete);
}

TEST(NavMesh, ObstacleRoofedGroundNextToOpenGroundStaysWalkable) {
    // A canopy on posts over the street: the ground under it is roofed but open at the sides.
    NavGeometry g;
    g.addQuad(-20, -20, 20, 20, 0, true);
    // Only the roof is modelled, 4 m up and marked as not walkable.
    g.addQuad(-6, -6, 6, 6, 4, false);
    auto mesh = buildOrFail(g);
    ASSERT_TRUE(mesh);
    // Searching just 0.5 m sideways keeps the answer under the canopy, whose edge is 6 m away. A
    // wider search could succeed on the open ground instead.
    std::optional<NavPoint> under = mesh->findNearest({0, 0, 0}, {0.5f, 1, 0.5f});
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->y, 0, 0.3f);
    EXPECT_TRUE(mesh->findPath({-15, 0, 0}, {0, 0, 0}).complete);
}

TEST(NavMesh, SeparateIslandsGiveAPartialPath) {
    NavGeometry g;
    // The two quads end at x = -2 and start at x = 2, leaving a 4 m gap with no ground.
    g.addQuad(-20, -10, -2, 10, 0, true);
    g.addQuad(2, -10, 20, 10, 0, true);
    auto mesh = buildOrFail(g);
    ASSERT_TRUE(mesh);
    NavPath path = mesh->findPath({-15, 0, 0}, {15, 0, 0});
    EXPECT_FALSE(path.complete);
    ASSERT_FALSE(path.points.empty());
    // The path must stop before the edge at -2 but no more than 2 m short of it, which leaves room
    // for the mesh being narrower than the ground.
    EXPECT_LT(path.points.back().x, -2) << "ends at the edge of the start island";
    EXPECT_GT(path.points.back().x, -4);
    EXPECT_TRUE(mesh->findPath({-15, 0, 0}, {-5, 0, 5}).complete);
    // The ground ends at x = 20, so this goal has nothing near it. That gives no points at all,
    // unlike an unreachable goal on the mesh, which gives a path to the nearest edge.
    EXPECT_TRUE(mesh->findPath({-15, 0, 0}, {60, 0, 0}).points.empty()) << "goal off the mesh";
}

TEST(NavMesh, SlopeLimitDecidesWhetherARampIsWalkable) {
    // A 30 degree ramp rising along +X from a 20 m wide floor at y 0.
    NavGeometry g;
    g.addQuad(-10, -10, 10, 10, 0, true);
    const float rise = 10 * std::tan(30 * std::numbers::pi_v<float> / 180);
    // The ramp climbs about 5.77 m from x = 10 to x = 20. The index order makes both triangles
    // face up; reversed, they would face down.
    g.addMesh({10, 0, -10, 20, rise, -10, 20, rise, 10, 10, 0, 10}, {0, 2, 1, 0, 3, 2}, true);
    for (auto [slope, walkable] : {std::pair{45.0f, true}, std::pair{20.0f, false}}) {
        NavMeshSettings s;
        s.agentMaxSlope = slope;
        auto mesh = buildOrFail(g, s);
        ASSERT_TRUE(mesh);
        // The probe is the middle of the ramp, about 2.89 m up. The flat floor ends 5 m away,
        // outside the extents, so a hit can only be the ramp.
        std::optional<NavPoint> p = mesh->findNearest({15, rise / 2, 0}, {0.5f, 1, 0.5f});
        EXPECT_EQ(p.has_value(), walkable) << "slope limit " << slope;
    }
}

TEST(NavMesh, TilesAreLinkedAndThreadCountDoesNotChangeTheMesh) {
    NavGeometry city = navtest::cityGrid(2);
    NavMeshSettings one;
    one.tileSize = 64;
    one.threads = 1;
    // Copied from the first settings so that the thread count is the only difference between the
    // two builds.
    NavMeshSettings many = one;
    many.threads = 8;
    auto a = buildOrFail(city, one);
    auto b = buildOrFail(city, many);
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->tileCount(), 100);
    EXPECT_EQ(a->walkablePolygonCount(), b->walkablePolygonCount());
    // Corner to corner of the grid crosses many tiles, the same way on both meshes.
    NavPath path = a->findPath(navtest::crossing(0, 0), navtest::crossing(2, 2));
    // With the default sizes these crossings are at (10, 10) and (210, 210) in a city 220 m a
    // side.
    NavPath same = b->findPath(navtest::crossing(0, 0), navtest::crossing(2, 2));
    EXPECT_TRUE(path.complete);
    ASSERT_GE(path.points.size(), 2u);
    EXPECT_NEAR(path.points.back().x, navtest::crossing(2, 2).x, 0.1f);
    // Must be fatal: the loop below indexes both paths by the length of the first.
    ASSERT_EQ(path.points.size(), same.points.size());
    for (size_t i = 0; i < path.points.size(); ++i) {
        // Compared exactly, with no tolerance, because the thread count may not alter the result
        // even by rounding.
        EXPECT_EQ(path.points[i].x, same.points[i].x);
        EXPECT_EQ(path.points[i].z, same.points[i].z);
    }
}

// One way to break a valid build. The spoiler is a plain function pointer, so the lambdas below
// cannot capture anything.
struct BadInput {
    const char* what;
    void (*spoil)(NavGeometry&, NavMeshSettings&);
    const char* message;  // part of the expected error
};
// gtest finds this by argument lookup and prints the case's label instead of its raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }

class NavMeshRejects : public ::testing::TestWithParam<BadInput> {};

// Starts from a scene and settings that build in the other tests, so the error must come from the
// one thing the case spoils.
TEST_P(NavMeshRejects, WithAMessage) {
    NavGeometry g = navtest::groundWithBuilding();
    NavMeshSettings s;
    GetParam().spoil(g, s);
    NavMeshResult r = NavMesh::build(g, s);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Vertices are flat x, y, z floats, so element 4 is the y of vertex 1, and index 5 is the last
// corner of triangle 1. A radius of 30 leaves nothing because the ground reaches only 20 m from
// its centre.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, NavMeshRejects,
    ::testing::Values(
        BadInput{"empty", [](NavGeometry& g, NavMeshSettings&) { g = {}; }, "no triangles"},
        BadInput{"NaN vertex", [](NavGeometry& g, NavMeshSettings&) { g.vertices[4] = kNaN; },
                 "vertex 1 is not finite"},
        BadInput{"infinite vertex", [](NavGeometry& g, NavMeshSettings&) { g.vertices[0] = -kInf; },
                 "vertex 0 is not finite"},
        BadInput{"index past the end", [](NavGeometry& g, NavMeshSettings&) { g.indices[5] = 9999; },
                 "triangle 1 uses vertex 9999"},
        BadInput{"half a triangle", [](NavGeometry& g, NavMeshSettings&) { g.indices.pop_back(); }, "multiple of 3"},
        BadInput{"flags for too few triangles", [](NavGeometry& g, NavMeshSettings&) { g.walkable.pop_back(); },
                 "walkable flags"},
        BadInput{"nothing is ground", [](NavGeometry& g, NavMeshSettings&) { g.walkable.assign(g.walkable.size(), 0); },
                 "no walkable ground"},
        BadInput{"zero radius", [](NavGeometry&, NavMeshSettings& s) { s.agentRadius = 0; }, "radius"},
        BadInput{"negative radius", [](NavGeometry&, NavMeshSettings& s) { s.agentRadius = -0.5f; }, "radius"},
        BadInput{"NaN height", [](NavGeometry&, NavMeshSettings& s) { s.agentHeight = kNaN; }, "height"},
        BadInput{"vertical slope", [](NavGeometry&, NavMeshSettings& s) { s.agentMaxSlope = 90; }, "slope"},
        BadInput{"zero cell size", [](NavGeometry&, NavMeshSettings& s) { s.cellSize = 0; }, "cell size"},
        BadInput{"radius wider than the ground", [](NavGeometry&, NavMeshSettings& s) { s.agentRadius = 30; },
                 "no walkable area"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in a test name, so "NaN vertex"
        // becomes "NaN_vertex". Labels must still differ after the replacement, as names have to
        // be unique. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(NavMesh, QueriesWithNonFinitePointsFindNothing) {
    auto mesh = buildOrFail(navtest::groundWithBuilding());
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->findNearest({kNaN, 0, 0}));
    // The start is good ground, so the empty result is due to the infinite goal alone.
    EXPECT_TRUE(mesh->findPath({0, 0, -15}, {kInf, 0, 0}).points.empty());
}

}  // namespace
}  // namespace engine
