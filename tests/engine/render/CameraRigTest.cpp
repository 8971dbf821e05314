// The camera rigs on the real frame loop: the chase camera behind the car and then the
// walker, level whatever the car does and easing into turns, and the garage's turntable
// going round its car on game time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/OrbitCamera.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

using testing_support::SceneFixture;

// Degrees about +Y of a direction's ground part; 0 is +Z.
float headingOf(Vec3 v) { return std::atan2(v.x, v.z) * kRadToDeg; }

class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        car.setTag("Player");
        car.transform().setPosition({10, 0.5f, 5});
        car.transform().setEulerAngles({0, 90, 0});  // facing +X
        walker.setTag("Player1");
        walker.transform().setPosition({-20, 0, 0});
        rig = &cameraObject.addComponent<FollowCamera>();
        rig->targetTags = {"Player", "Player1"};
    }
    Vec3 eye() const { return cameraObject.transform().position(); }

    SceneFixture f;
    Object& car = f.create("Car");
    Object& walker = f.create("Walker");
    Object& cameraObject = f.create("Camera");
    FollowCamera* rig = nullptr;
};

TEST_F(FollowCameraTest, StandsBehindAndAboveTheCarThenTheWalker) {
    f.frames(1);
    EXPECT_NEAR(eye().x, 10 - rig->distance, 1e-3f);
    EXPECT_NEAR(eye().y, 0.5f + rig->height, 1e-3f);
    EXPECT_NEAR(eye().z, 5, 1e-3f);
    EXPECT_NEAR(headingOf(cameraObject.transform().forward()), 90, 1);
    // Getting out hides the car: the view passes to the walker, who faces +Z.
    car.hide();
    f.frames(1);
    EXPECT_EQ(rig->target(), &walker);
    EXPECT_NEAR(std::hypot(eye().x + 20, eye().z), rig->distance, 1e-3f);
    f.run(3);
    EXPECT_NEAR(eye().x, -20, 0.05f);
    EXPECT_NEAR(eye().z, -rig->distance, 0.05f);
}

TEST_F(FollowCameraTest, EasesIntoATurnAndStaysLevelWhenTheCarRolls) {
    f.frames(1);
    car.transform().setEulerAngles({0, 0, 0});  // a sudden 90 degree turn to face +Z
    f.frames(1);
    const float afterOne = headingOf(car.transform().position() - eye());
    EXPECT_GT(afterOne, 10);  // still partly looking along +X...
    EXPECT_LT(afterOne, 88);
    f.run(3);
    EXPECT_NEAR(headingOf(car.transform().position() - eye()), 0, 0.5f);  // ...then behind it

    // On its roof the car faces the same way; the view does not turn over.
    car.transform().setEulerAngles({0, 0, 180});
    f.run(1);
    EXPECT_GT(cameraObject.transform().up().y, 0.9f);
    EXPECT_NEAR(headingOf(car.transform().position() - eye()), 0, 0.5f);
}

TEST_F(FollowCameraTest, WithoutATargetStaysPut) {
    car.hide();
    walker.hide();
    cameraObject.transform().setPosition({1, 2, 3});
    f.frames(5);
    EXPECT_EQ(rig->target(), nullptr);
    EXPECT_NEAR(eye().x, 1, 1e-6f);
    EXPECT_NEAR(eye().z, 3, 1e-6f);
}

TEST(OrbitCamera, GoesRoundItsTargetOnGameTime) {
    SceneFixture f;
    Object& stand = f.create("Stand");
    stand.transform().setPosition({4, 0, 4});
    Object& cam = f.create("Camera");
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = &stand;
    orbit.distance = 8;
    orbit.height = 2;
    orbit.speed = 90;  // a quarter turn a second

    f.frames(1);
    // Angle 0 stands on the target's -Z side, looking at it.
    EXPECT_NEAR(cam.transform().position().x, 4, 0.3f);  // one frame of turning already
    EXPECT_NEAR(cam.transform().position().z, 4 - 8, 0.05f);
    EXPECT_NEAR(cam.transform().position().y, 2, 1e-4f);
    EXPECT_NEAR(headingOf(cam.transform().forward()), 0, 2);
    // After a second a quarter turn toward -X.
    f.run(1);
    EXPECT_NEAR(cam.transform().position().x, 4 - 8, 0.2f);
    EXPECT_NEAR(cam.transform().position().z, 4, 0.3f);
    // Game time stands still at time scale 0, and so does the turntable.
    const Vec3 at = cam.transform().position();
    f.runtime.setTimeScale(0);
    f.run(1);
    EXPECT_NEAR(cam.transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(cam.transform().position().z, at.z, 1e-4f);
    // A target that is not live leaves the centre point to orbit.
    f.runtime.setTimeScale(1);
    orbit.center = {0, 0, 0};
    stand.hide();
    f.frames(1);
    EXPECT_NEAR(std::hypot(cam.transform().position().x, cam.transform().position().z), 8, 1e-3f);
}

}  // namespace
}  // namespace engine
