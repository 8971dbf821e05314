// The driving HUD in the window, through real SDL events: Escape brings up the pause screen
// and stops game time, a click on Resume lets it run again; a tap of Escape shorter than a
// frame pauses once and a second tap resumes; R (and the on-screen button) puts a car lying
// off the road back on its wheels on the centre line, standing still.
#include <gtest/gtest.h>

#include <cmath>

#include "WindowTestEnv.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"

namespace app::testing {
namespace {

std::string drivingScene() { return std::string(DRIVETOWN_WINDOW_TEST_DATA) + "/driving.json"; }

class WindowDrivingHudTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!window_) return;
        auto error = window_->session().loadFile(drivingScene());
        ASSERT_FALSE(error) << *error;
        frames(2);
    }
    void TearDown() override {
        if (window_) window_->runtime().setTimeScale(1);
    }
    void click(const char* path) {
        engine::Vec2 at = centreOf(path);
        pushMouseButton(*window_, at, true);
        pushMouseButton(*window_, at, false);
        frames(1);
    }
    bool paused() { return window_->runtime().timeScale() == 0; }
    bool panelShown() { return window_->runtime().scene()->findPath("/DrivingHud/PausePanel")->live(); }
};

TEST_F(WindowDrivingHudTest, EscapeShowsThePauseScreenAndResumeLetsTimeRun) {
    pushKey(SDL_SCANCODE_ESCAPE, true);
    frames(1);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(panelShown());
    const double stoppedAt = window_->runtime().time().time;
    frames(5);
    EXPECT_EQ(window_->runtime().time().time, stoppedAt) << "game time stands still";
    click("/DrivingHud/PausePanel/ResumeButton");
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panelShown());
}

TEST_F(WindowDrivingHudTest, ATapShorterThanAFramePausesOnceAndASecondOneResumes) {
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    EXPECT_TRUE(paused());
    frames(3);
    EXPECT_TRUE(paused()) << "one tap, one press";
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panelShown());
}

TEST_F(WindowDrivingHudTest, ResetPutsTheCarOnItsWheelsOnTheCentreLine) {
    struct Way {
        const char* name;
        bool key;  // R, or else the on-screen button
    };
    for (Way way : {Way{"R", true}, Way{"button", false}}) {
        SCOPED_TRACE(way.name);
        engine::Object& car = object("/PlayerCar");
        // On its side, 12 m off the line and rolling.
        car.transform().setPositionAndRotation({12, 1.5f, 5}, engine::Quat::fromEuler({0, 40, 90}));
        car.getComponent<engine::Rigidbody>()->setVelocity({3, 0, 4});
        frames(1);
        if (way.key) {
            pushKey(SDL_SCANCODE_R, true);
            pushKey(SDL_SCANCODE_R, false);
            frames(1);
        } else {
            click("/DrivingHud/ResetButton");
        }
        frames(15);
        engine::Vec3 p = car.transform().position();
        EXPECT_LT(std::fabs(p.x), 1.0) << "on the line (x = 0)";
        EXPECT_NEAR(p.z, 5, 1.0) << "where it was along it";
        engine::Vec3 up = car.transform().rotation() * engine::Vec3::up();
        EXPECT_GT(up.y, 0.99) << "upright";
        engine::Vec3 velocity = car.getComponent<engine::Rigidbody>()->velocity();
        EXPECT_LT(std::hypot(velocity.x, velocity.z), 0.5) << "not rolling on (it may still settle on its springs)";
    }
}

}  // namespace
}  // namespace app::testing
