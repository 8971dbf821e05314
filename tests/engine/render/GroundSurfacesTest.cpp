// What is drawn on the ground at a point: the topmost level, thin renderer over it, tested by
// its own turned footprint; surfaces too far above (a bridge) or not level (a wall) do not
// count, and renderers switched off, destroyed or added later are seen as they are now.
#include "engine/render/GroundSurfaces.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

Renderer& draw(Scene& scene, const char* mesh, const char* material, Vec3 position, Vec3 scale,
               float headingDegrees = 0, Object* parent = nullptr) {
    Object& o = scene.createObject(material, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(Quat::angleAxis(headingDegrees, Vec3::up()));
    o.transform().setLocalScale(scale);
    Renderer& r = o.addComponent<Renderer>();
    r.mesh.name = mesh;
    r.setMaterial(material);
    return r;
}

// What a desert, the grass in it, a road, a kerb on the road's edge, a bridge and a wall leave
// to be seen at a point.
class GroundSurfacesTest : public ::testing::Test {
protected:
    GroundSurfacesTest() {
        Scene& s = f.scene();
        // A 200 m ground plane, as drawn on the face of a ground collider, in a desert 8 km
        // across drawn a little lower.
        draw(s, "plane", "sand", {0, -0.02f, 0}, {800, 1, 800});
        draw(s, "plane", "grass", {0, 0, 0}, {20, 1, 20});
        // A 12 m road heading 30 degrees right of +Z, and a kerb on its right edge.
        road = &draw(s, "box", "asphalt", {0, 0.01f, 0}, {12, 0.02f, 180}, 30);
        kerb = &draw(s, "box", "paint-red", {5.2f, 0.04f, -3.0f}, {1.2f, 0.06f, 4}, 30);
        // A deck 5 m up and a wall stood on end: neither is the ground under them.
        draw(s, "box", "concrete", {40, 5, 0}, {10, 0.5f, 10});
        Object& wall = draw(s, "plane", "brick", {-40, 0, 0}, {1, 1, 1}).object();
        wall.transform().setLocalEulerAngles({90, 0, 0});
    }

    std::string at(Vec3 point) {
        const Renderer* r = GroundSurfaces::of(f.scene()).at(point);
        return r ? r->materialName() : "nothing";
    }

    testing_support::SceneFixture f;
    Renderer* road = nullptr;
    Renderer* kerb = nullptr;
};

TEST_F(GroundSurfacesTest, TheTopmostLevelSurfaceOverThePointIsTheGround) {
    struct Case {
        Vec3 point;
        const char* seen;
    } cases[] = {
        {{0, 0, 0}, "asphalt"},           // the road, drawn over the grass
        {{40, 0, 69.3f}, "asphalt"},      // 80 m along it
        {{0, 0, 80}, "grass"},            // inside the road's square bounds but off its turned slab
        {{5.2f, 0, -3.0f}, "paint-red"},  // the kerb, on top of both
        {{40, 0, 0}, "grass"},            // under the deck
        {{-40, 0, 0}, "grass"},           // at the foot of the wall
        {{0, 0.5f, 0}, "nothing"},        // half a metre over the road: nothing is drawn that high
        {{300, 0, 0}, "sand"},            // off the grass
        {{5000, 0, 0}, "nothing"},        // off the desert
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.point), c.seen) << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST_F(GroundSurfacesTest, SeesRenderersAsTheyAreNow) {
    EXPECT_EQ(at({5.2f, 0, -3.0f}), "paint-red");
    // Switched off or destroyed: the surface under it shows.
    road->setEnabled(false);
    f.scene().destroy(kerb->object());
    f.frames(1);
    EXPECT_EQ(at({5.2f, 0, -3.0f}), "grass");
    EXPECT_EQ(at({0, 0, 0}), "grass");
    // One added later is found within a few seconds.
    draw(f.scene(), "box", "gravel", {0, 0.05f, 0}, {4, 0.1f, 4});
    f.run(GroundSurfaces::kReindexSeconds + 0.1);
    EXPECT_EQ(at({0, 0, 0}), "gravel");
}

}  // namespace
}  // namespace engine
