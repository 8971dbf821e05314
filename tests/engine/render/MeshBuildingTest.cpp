// Primitives and lofts: geometry the renderer can trust (unit normals that point out of front
// faces wound as the renderer expects).
#include "engine/render/Loft.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

using gfx::Vec3;

// Every triangle's winding agrees with its vertices' normals, and the shape is closed around
// its centre: normals point away from it.
void expectOutwardAndConsistent(const MeshData& m, bool convex) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 centre = m.bounds().center();
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices.at(m.indices[i]);
        const Vertex& b = m.vertices.at(m.indices[i + 1]);
        const Vertex& c = m.vertices.at(m.indices[i + 2]);
        Vec3 face = gfx::cross(b.position - a.position, c.position - a.position);
        if (gfx::length(face) < 1e-9f) continue;  // pole triangles of round shapes
        Vec3 n = a.normal + b.normal + c.normal;
        ASSERT_GT(gfx::dot(face, n), 0) << "triangle " << i / 3 << " is wound against its normals";
        if (convex) {
            Vec3 middle = (a.position + b.position + c.position) * (1.0f / 3);
            ASSERT_GT(gfx::dot(n, middle - centre), 0) << "triangle " << i / 3 << " faces inward";
        }
    }
    for (const Vertex& v : m.vertices) ASSERT_NEAR(gfx::length(v.normal), 1.0f, 1e-4f);
}

struct PrimitiveCase {
    const char* name;
    std::function<MeshData()> build;
    Vec3 size;  // expected bounds, metres
    bool convex;
};
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, HasOutwardNormalsAndExpectedSize) {
    const PrimitiveCase& p = GetParam();
    MeshData m = p.build();
    expectOutwardAndConsistent(m, p.convex);
    Vec3 size = m.bounds().max - m.bounds().min;
    EXPECT_NEAR(size.x, p.size.x, 1e-3f);
    EXPECT_NEAR(size.y, p.size.y, 1e-3f);
    EXPECT_NEAR(size.z, p.size.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    ::testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return primitives::box({2, 1, 3});
                      },
                      {2, 1, 3},
                      true},
        PrimitiveCase{"cylinder", [] { return primitives::cylinder(0.5f, 2, 16); }, {1, 2, 1}, true},
        PrimitiveCase{"capsule", [] { return primitives::capsule(0.5f, 3, 16, 8); }, {1, 3, 1}, true},
        // A capsule shorter than its diameter is a sphere.
        PrimitiveCase{"shortCapsule", [] { return primitives::capsule(0.5f, 0.2f, 16, 8); }, {1, 1, 1}, true},
        PrimitiveCase{"sphere", [] { return primitives::sphere(1, 20, 10); }, {2, 2, 2}, true},
        PrimitiveCase{"plane", [] { return primitives::plane(4, 6, 3); }, {4, 0, 6}, false},
        // The wheel's axle is X; its hub is recessed, so it is not convex.
        PrimitiveCase{"wheel", [] { return primitives::wheel(0.4f, 0.3f, 16); }, {0.3f, 0.8f, 0.8f}, false},
        // A tapering loft with rounded corners: its widest section and its overall height and length.
        PrimitiveCase{"loft",
                      [] {
                          primitives::LoftOptions o;
                          o.corner = 0.1f;
                          return primitives::loft({{-1, 0.8f, 0.8f, 0, 0.6f}, {1, 0.6f, 0.6f, 0.1f, 0.5f}}, o);
                      },
                      {1.6f, 0.6f, 2},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loft, ArchLiftsTheUndersideOverTheWheelOnly) {
    primitives::LoftOptions o;
    o.step = 0.05f;
    o.arches = {{0.5f, 0, 0.3f}};
    MeshData m = primitives::loft({{-1, 0.5f, 0.5f, 0, 0.8f}, {1, 0.5f, 0.5f, 0, 0.8f}}, o);
    expectOutwardAndConsistent(m, false);
    float lowestOverArch = 1, lowestElsewhere = 1;
    for (const Vertex& v : m.vertices) {
        float& lowest = std::fabs(v.position.z - 0.5f) < 0.05f ? lowestOverArch : lowestElsewhere;
        lowest = std::min(lowest, v.position.y);
    }
    EXPECT_NEAR(lowestOverArch, 0.3f, 0.02f);
    EXPECT_NEAR(lowestElsewhere, 0.0f, 1e-5f);
    // Fewer than two sections, or none ahead of another, make nothing rather than garbage.
    EXPECT_TRUE(primitives::loft({{0, 1, 1, 0, 1}}, o).indices.empty());
    EXPECT_TRUE(primitives::loft({{0, 1, 1, 0, 1}, {0, 1, 1, 0, 1}}, o).indices.empty());
}

TEST(MeshData, AppendMovesPointsAndKeepsWindingUnderMirroring) {
    MeshData m;
    gfx::Mat4 mirror;
    mirror.m[0] = -2;  // mirrored and stretched along X
    mirror.m[12] = 5;
    m.append(primitives::box(), mirror);
    expectOutwardAndConsistent(m, true);
    EXPECT_NEAR(m.bounds().min.x, 4, 1e-5f);
    EXPECT_NEAR(m.bounds().max.x, 6, 1e-5f);
}

}  // namespace
}  // namespace engine
