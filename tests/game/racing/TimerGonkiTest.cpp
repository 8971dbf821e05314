// The start countdown: whole seconds about one second of game time apart, the player's car
// getting its controls when 0 is shown (and keeping them), no tick at 0 or less, and a count
// that stands still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/racing/TimerGonki.h"
#include "tests/game/racing/RacingScene.h"

using namespace engine;
using namespace game;
using kits::vehicle::CarController;
using racing_test::RacingScene;

namespace {

struct CountdownRig : RacingScene {
    explicit CountdownRig(int seconds) {
        player = &playerCar();
        display = &text("Display", "-");
        off = &create("StartGate");
        go = &create("Go");
        go->hide();
        timer = &create("Countdown").addComponent<TimerGonki>();
        timer->textDisplay = &display->object();
        timer->secondsLeft = seconds;
        timer->Off = off;
        timer->timer = go;
    }
    CarController* player;
    Text* display;
    Object* off;
    Object* go;
    TimerGonki* timer;
};

TEST(TimerGonki, CountsDownASecondApartAndHandsOverTheControlsAtZero) {
    CountdownRig f(3);
    struct Shown {
        std::string text;
        double at;
        bool controls;
    };
    std::vector<Shown> shown;
    for (int i = 0; i < 5 * 60; ++i) {
        f.frames(1);
        if (shown.empty() || shown.back().text != f.display->text)
            shown.push_back({f.display->text, f.runtime.time().time, f.player->canControl});
    }
    ASSERT_EQ(shown.size(), 4u);
    const char* expected[] = {"3", "2", "1", "0"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(shown[i].text, expected[i]);
        EXPECT_NEAR(shown[i].at, i * 1.0, 0.1) << "about a second after the one before";
        // The controls come on in the frame after 0 is shown (the tick ends after the
        // frame's updates); they are on from then on.
        EXPECT_FALSE(shown[i].controls);
    }
    EXPECT_TRUE(f.player->canControl);
    EXPECT_TRUE(f.go->activeSelf());
    EXPECT_FALSE(f.off->activeSelf());
    EXPECT_EQ(f.timer->secondsLeft, 0) << "stops at 0";
    EXPECT_FALSE(f.timer->LakingAway);
}

TEST(TimerGonki, TheControlsComeOnOneFrameAfterZeroIsShown) {
    CountdownRig f(1);
    while (f.display->text != "0" && f.runtime.time().time < 3) f.frames(1);
    ASSERT_EQ(f.display->text, "0");
    EXPECT_FALSE(f.player->canControl);
    f.frames(1);
    EXPECT_TRUE(f.player->canControl);
}

TEST(TimerGonki, AfterZeroTheControlsAreGivenBackEveryFrame) {
    CountdownRig f(1);
    f.run(1.5);
    ASSERT_TRUE(f.player->canControl);
    f.player->canControl = false;
    f.frames(1);
    EXPECT_TRUE(f.player->canControl);
}

TEST(TimerGonki, AtZeroOrLessNoTickRunsAndTheControlsAreOnFromTheFirstFrame) {
    for (int seconds : {0, -2}) {
        SCOPED_TRACE(seconds);
        CountdownRig f(seconds);
        f.frames(1);
        EXPECT_TRUE(f.player->canControl);
        EXPECT_TRUE(f.go->activeSelf());
        EXPECT_FALSE(f.off->activeSelf());
        EXPECT_EQ(f.display->text, std::to_string(seconds));
        EXPECT_FALSE(f.timer->LakingAway);
        f.run(2.0);
        EXPECT_EQ(f.timer->secondsLeft, seconds);
        EXPECT_EQ(f.display->text, std::to_string(seconds));
    }
}

TEST(TimerGonki, TheCountStandsStillWhileTheGameIsPaused) {
    CountdownRig f(3);
    f.run(1.5);
    ASSERT_EQ(f.display->text, "2");
    f.runtime.setTimeScale(0);
    f.run(5.0);
    EXPECT_EQ(f.display->text, "2");
    EXPECT_FALSE(f.player->canControl);
    f.runtime.setTimeScale(1);
    f.run(2.6);
    EXPECT_EQ(f.display->text, "0");
}

// A missing `timer` stops the zero step before `Off` and the controls.
TEST(TimerGonki, WithoutItsGoObjectTheZeroStepDoesNothingFurther) {
    CountdownRig f(0);
    f.timer->timer = nullptr;
    f.frames(2);
    EXPECT_TRUE(f.off->activeSelf());
    EXPECT_FALSE(f.player->canControl);
}

}  // namespace
