// The bonnet of every car on the shipped garage stand, opened and shut by the garage's own
// openhoodcar: opened, the panel turns about the car's lateral axis through its hinge, its
// front edge rising, by a sane 40 to 60 degrees; shut, every object is back where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/garage/openhoodcar.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Build index handed to the loader; every object path looked up in the test has to exist in that
// scene.
constexpr int kGarageScene = 1;

struct Pose {
    Vec3 position;
    Quat rotation;
};

// Returns copies of the position and rotation, so a pose taken at rest still holds the old values
// after the object has moved.
Pose poseOf(const Object& o) { return {o.transform().position(), o.transform().rotation()}; }

// Degrees between two directions, whatever their lengths. Rounding can push the dot product of
// unit vectors just past 1, where acos gives NaN, hence the clamp.
float angleBetween(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(dot(normalize(a), normalize(b)), -1.0f, 1.0f)) * kRadToDeg;
}

// The same turn whatever the quaternion's sign.
void expectSamePose(const Pose& got, const Pose& want, const std::string& what) {
    EXPECT_LT(distance(got.position, want.position), 1e-4f) << what;
    // For unit quaternions this is the cosine of half the angle between the two turns, so the
    // limit of 0.9999 below allows about 1.6 degrees.
    float d = std::fabs(got.rotation.x * want.rotation.x + got.rotation.y * want.rotation.y +
                        got.rotation.z * want.rotation.z + got.rotation.w * want.rotation.w);
    EXPECT_GT(d, 1.0f - 1e-4f) << what;
}

}  // namespace

TEST(ShippedGarageBonnet, EveryCarsBonnetOpensAboutItsHingeAndShutsToItsRestingPose) {
    testing_support::SceneFixture f;
    f.usePrefs();
    LoadResult loaded = engine::SceneLoader::standard().loadNow(f.runtime, kGarageScene);
    ASSERT_TRUE(loaded.ok()) << loaded.problems.front();
    f.frames(2);
    Object* manager = f.scene().findPath("/GarageManager");
    ASSERT_NE(manager, nullptr);
    auto* hood = manager->getComponent<game::openhoodcar>();
    ASSERT_NE(hood, nullptr);

    for (int i = 0; i < 5; ++i) {
        const std::string name = "/Garage/Stand/Car" + std::to_string(i);
        SCOPED_TRACE(name);
        // Exactly one car is shown before findhood runs: with i = 2, Car2 is shown and the other
        // four are hidden. The hood it finds can then be checked against this car.
        for (int j = 0; j < 5; ++j) {
            Object* car = f.scene().findPath("/Garage/Stand/Car" + std::to_string(j));
            ASSERT_NE(car, nullptr);
            j == i ? car->show() : car->hide();
        }
        Object* car = f.scene().findPath(name);
        Object* kapot = f.scene().findPath(name + "/Body/Kapot");
        Object* kapot2 = f.scene().findPath(name + "/Body/Kapot/Kapot2");
        Object* panel = f.scene().findPath(name + "/Body/Kapot/Kapot2/Panel");
        ASSERT_TRUE(kapot && kapot2 && panel);
        hood->findhood();
        // Ties the two objects openhoodcar holds to the ones measured here; otherwise the pose
        // checks could pass on parts that nothing moved.
        ASSERT_EQ(hood->Kapot.get(), kapot);
        ASSERT_EQ(hood->Kapot2.get(), kapot2);

        // Taken before openhood, since these are the reference for both the opening angle and the
        // return.
        const Pose restKapot = poseOf(*kapot), restKapot2 = poseOf(*kapot2), restPanel = poseOf(*panel);
        // Points in the panel's local space, half a unit either side of its origin along z.
        // transformPoint carries them into the world together with all the parents' turns.
        const Vec3 frontEdge{0, 0, 0.5f}, hingeEdge{0, 0, -0.5f};
        const Vec3 restFront = panel->transform().transformPoint(frontEdge);
        const Vec3 restHinge = panel->transform().transformPoint(hingeEdge);
        // At rest the panel lies flat along the car, as it did before it was hinged.
        EXPECT_LT(angleBetween(panel->transform().forward(), car->transform().forward()), 0.01f);
        EXPECT_LT(angleBetween(panel->transform().up(), car->transform().up()), 0.01f);

        hood->openhood();
        const Vec3 openFront = panel->transform().transformPoint(frontEdge);
        // The panel's current forward against its forward at rest, rebuilt from the saved rotation
        // because the transform has already turned.
        const float pitch = angleBetween(panel->transform().forward(), restPanel.rotation * Vec3::forward());
        EXPECT_GT(pitch, 40.0f);
        EXPECT_LT(pitch, 60.0f);
        // The angle above has no sign, so a panel dipping by 50 degrees would pass it too.
        // Projecting the front edge's movement on the car's up axis settles the direction.
        EXPECT_GT(dot(openFront - restFront, car->transform().up()), 0.3f) << "the front edge rises";
        EXPECT_LT(angleBetween(panel->transform().right(), car->transform().right()), 0.01f)
            << "it turns about the car's lateral axis";
        // A panel turning about its own centre would pass the angle checks, but its rear edge
        // would leave this point.
        EXPECT_LT(distance(panel->transform().transformPoint(hingeEdge), restHinge), 1e-3f)
            << "the hinge edge stays on the hinge";

        hood->back();
        expectSamePose(poseOf(*kapot), restKapot, "Kapot");
        expectSamePose(poseOf(*kapot2), restKapot2, "Kapot2");
        expectSamePose(poseOf(*panel), restPanel, "Panel");
    }
}
