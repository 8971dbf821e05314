// The player's input in the window, through real SDL events: keys, a gamepad plugged in and
// out (SDL's virtual joystick), the on-screen touch controls, all landing on the same player
// axes and action keys as the console's `input` and `key`; focus loss suspending the loop
// and committing the store; and the game's sound reaching SDL's audio output.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "WindowTestEnv.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PrefsService.h"

namespace app::testing {
namespace {

using engine::Action;
using engine::Axis;

class WindowInputTest : public WindowTest {
protected:
    engine::Input& input() { return window_->runtime().input(); }
    void key(SDL_Scancode k, bool down) {
        pushKey(k, down);
        frames(1);
    }
    void setOnFoot(bool on) { object("/Walker").getComponent<engine::CharacterController>()->setEnabled(on); }
    // Another character walking the scene, as every zombie of the hunt does.
    void setStrangerWalks(bool on) { object("/Stranger").getComponent<engine::CharacterController>()->setEnabled(on); }
};

struct KeyCase {
    SDL_Scancode key;
    bool onFoot;
    std::optional<Axis> axis;  // the axis it holds at `value`, or else...
    float value;
    std::optional<Action> action;  // ...the action key it holds down
    bool strangerWalks = false;    // another character's controller is enabled meanwhile
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << SDL_GetScancodeName(c.key) << (c.onFoot ? " on foot" : " at the wheel")
        << (c.strangerWalks ? " among walkers" : "");
}

class KeyMapping : public WindowInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapping, KeyHoldsItsPlayerInputUntilReleased) {
    const KeyCase& c = GetParam();
    setOnFoot(c.onFoot);
    setStrangerWalks(c.strangerWalks);
    key(c.key, true);
    if (c.axis) {
        EXPECT_FLOAT_EQ(input().axis(*c.axis), c.value);
    } else {
        EXPECT_TRUE(input().down(*c.action));
        // Only that one of the actions.
        for (int a = 0; a < int(Action::Count); ++a)
            if (Action(a) != *c.action) {
                EXPECT_FALSE(input().down(Action(a))) << "action " << a;
            }
    }
    key(c.key, false);
    if (c.axis)
        EXPECT_FLOAT_EQ(input().axis(*c.axis), 0.0f);
    else
        EXPECT_FALSE(input().down(*c.action));
    setStrangerWalks(false);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyMapping,
    ::testing::Values(KeyCase{SDL_SCANCODE_W, false, Axis::Throttle, 1, {}},  // gas
                      KeyCase{SDL_SCANCODE_UP, false, Axis::Throttle, 1, {}},
                      KeyCase{SDL_SCANCODE_S, false, Axis::Brake, 1, {}},      // brake
                      KeyCase{SDL_SCANCODE_A, false, Axis::Steer, -1, {}},     // steer left
                      KeyCase{SDL_SCANCODE_RIGHT, false, Axis::Steer, 1, {}},  // steer right
                      KeyCase{SDL_SCANCODE_SPACE, false, Axis::Handbrake, 1, {}},
                      KeyCase{SDL_SCANCODE_W, true, Axis::WalkY, 1, {}},     // walk forward
                      KeyCase{SDL_SCANCODE_A, true, Axis::WalkX, -1, {}},    // walk left
                      KeyCase{SDL_SCANCODE_E, false, {}, 0, Action::Exit},   // at the wheel: get out
                      KeyCase{SDL_SCANCODE_E, true, {}, 0, Action::Enter},   // on foot: get in
                      KeyCase{SDL_SCANCODE_R, false, {}, 0, Action::Reset},  // at the wheel: reset the car
                      KeyCase{SDL_SCANCODE_R, true, {}, 0, Action::Reload},  // on foot: reload
                      KeyCase{SDL_SCANCODE_ESCAPE, false, {}, 0, Action::Pause},
                      // Zombies walk too; only the player's own walker decides.
                      KeyCase{SDL_SCANCODE_E, false, {}, 0, Action::Exit, true},   // at the wheel in the hunt: get out
                      KeyCase{SDL_SCANCODE_R, false, {}, 0, Action::Reset, true},  // at the wheel in the hunt: reset
                      KeyCase{SDL_SCANCODE_E, true, {}, 0, Action::Enter, true},   // on foot among them: get in
                      KeyCase{SDL_SCANCODE_R, true, {}, 0, Action::Reload, true}));  // on foot among them: reload

TEST_F(WindowInputTest, GettingInKeepsTheKeyFromGettingStraightBackOut) {
    setOnFoot(true);
    key(SDL_SCANCODE_E, true);
    EXPECT_TRUE(input().down(Action::Enter));
    // The game seats the player while E is still held: no `exit` follows.
    setOnFoot(false);
    frames(3);
    EXPECT_FALSE(input().down(Action::Exit));
    EXPECT_TRUE(input().down(Action::Enter));
    key(SDL_SCANCODE_E, false);
    key(SDL_SCANCODE_E, true);
    EXPECT_TRUE(input().down(Action::Exit));
    key(SDL_SCANCODE_E, false);
}

// Records the frames in which behaviours see the reset key pressed.
struct PressRecorder : engine::Behaviour {
    std::vector<uint64_t> frames;
    void update() override {
        if (runtime()->input().pressed(Action::Reset)) frames.push_back(time().frameCount);
    }
};

// Records how far behaviours are told to turn the view, frame by frame.
struct LookRecorder : engine::Behaviour {
    float yaw = 0, pitch = 0;
    void update() override {
        yaw += runtime()->input().lookYaw();
        pitch += runtime()->input().lookPitch();
    }
};

TEST_F(WindowInputTest, OnFootTheRightMouseDragAndAFingerOnOpenGroundTurnTheView) {
    auto& seen = object("/Walker").addComponent<LookRecorder>();
    auto drag = [&](int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    };
    const engine::Vec2 sky{float(window_->width()) / 2, float(window_->height()) * 0.3f};
    // At the wheel the mouse turns nothing.
    pushMouseButton(*window_, sky, true);
    frames(1);
    drag(40, 0);
    frames(1);
    EXPECT_FLOAT_EQ(seen.yaw, 0.0f);
    pushMouseButton(*window_, sky, false);
    frames(1);

    setOnFoot(true);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    frames(1);
    drag(40, -20);  // right and up
    frames(1);
    EXPECT_GT(seen.yaw, 1.0f);
    EXPECT_GT(seen.pitch, 0.5f);
    right.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&right);
    frames(1);
    const float afterMouse = seen.yaw;
    drag(40, 0);
    frames(1);
    EXPECT_FLOAT_EQ(seen.yaw, afterMouse) << "the button let go ends the look";

    pushFinger(*window_, SDL_FINGERDOWN, 9, sky);
    frames(1);
    pushFinger(*window_, SDL_FINGERMOTION, 9, {sky.x - 60, sky.y});
    frames(1);
    EXPECT_LT(seen.yaw, afterMouse - 1.0f) << "a finger dragged left turns left";
    pushFinger(*window_, SDL_FINGERUP, 9, {sky.x - 60, sky.y});
    frames(1);
    setOnFoot(false);
}

TEST_F(WindowInputTest, TapBetweenTwoFramesStillCountsForOneFrame) {
    auto& recorder = object("/Walker").addComponent<PressRecorder>();
    const uint64_t next = window_->runtime().time().frameCount + 1;
    pushKey(SDL_SCANCODE_R, true);
    pushKey(SDL_SCANCODE_R, false);
    pushMouseButton(*window_, {float(window_->width()) / 2, float(window_->height()) * 0.3f}, true);
    pushMouseButton(*window_, {float(window_->width()) / 2, float(window_->height()) * 0.3f}, false);
    frames(1);
    EXPECT_TRUE(input().down(Action::Reset));
    EXPECT_TRUE(input().down(Action::Fire));
    frames(1);
    EXPECT_FALSE(input().down(Action::Reset));
    EXPECT_FALSE(input().down(Action::Fire));
    // Behaviours saw it pressed once, in the frame the key went down.
    EXPECT_EQ(recorder.frames, std::vector<uint64_t>{next});
}

TEST_F(WindowInputTest, GamepadPluggedInDrivesAndUnpluggedLetsGo) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller subsystem";
    // SDL drops pad input while no window of the program has focus, and the hidden test
    // window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    frames(1);
    ASSERT_EQ(window_->padCount(), 1u);
    // SDL's virtual pad is driven through the joystick it opened for the game controller.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_Y, 1);
    frames(2);
    EXPECT_FLOAT_EQ(input().axis(Axis::Throttle), 1.0f);
    EXPECT_FLOAT_EQ(input().axis(Axis::Steer), -1.0f);
    EXPECT_FLOAT_EQ(input().axis(Axis::Handbrake), 1.0f);
    EXPECT_TRUE(input().down(Action::Exit));
    // A stick resting near the centre counts as centred.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    frames(1);
    EXPECT_FLOAT_EQ(input().axis(Axis::Steer), 0.0f);

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    frames(1);
    EXPECT_EQ(window_->padCount(), 0u);
    EXPECT_FLOAT_EQ(input().axis(Axis::Throttle), 0.0f);
    EXPECT_FALSE(input().down(Action::Exit));
}

TEST_F(WindowInputTest, TouchControlsAppearOnceTouchedAndDrive) {
    const engine::Vec2 screen{float(window_->width()), float(window_->height())};
    auto pads = TouchControls::layout(screen);
    auto centre = [&](TouchControls::Pad p) {
        return engine::Vec2{(pads[p].min.x + pads[p].max.x) / 2, (pads[p].min.y + pads[p].max.y) / 2};
    };
    if (!window_->touchControls().seen()) {
        EXPECT_FALSE(window_->touchControls().shown());
        // The first touch, on the sky, only shows them.
        pushFinger(*window_, SDL_FINGERDOWN, 7, {screen.x / 2, screen.y * 0.3f});
        pushFinger(*window_, SDL_FINGERUP, 7, {screen.x / 2, screen.y * 0.3f});
        frames(1);
    }
    frames(1);
    ASSERT_TRUE(window_->touchControls().shown());
    EXPECT_FLOAT_EQ(input().axis(Axis::Throttle), 0.0f);

    // Two fingers: gas and steer right together; one slides over to steer left.
    pushFinger(*window_, SDL_FINGERDOWN, 1, centre(TouchControls::Gas));
    pushFinger(*window_, SDL_FINGERDOWN, 2, centre(TouchControls::SteerRight));
    frames(1);
    EXPECT_FLOAT_EQ(input().axis(Axis::Throttle), 1.0f);
    EXPECT_FLOAT_EQ(input().axis(Axis::Steer), 1.0f);
    pushFinger(*window_, SDL_FINGERMOTION, 2, centre(TouchControls::SteerLeft));
    frames(1);
    EXPECT_FLOAT_EQ(input().axis(Axis::Steer), -1.0f);
    pushFinger(*window_, SDL_FINGERUP, 1, centre(TouchControls::Gas));
    pushFinger(*window_, SDL_FINGERUP, 2, centre(TouchControls::SteerLeft));
    pushFinger(*window_, SDL_FINGERDOWN, 3, centre(TouchControls::EnterExit));
    frames(1);
    EXPECT_FLOAT_EQ(input().axis(Axis::Throttle), 0.0f);
    EXPECT_FLOAT_EQ(input().axis(Axis::Steer), 0.0f);
    EXPECT_TRUE(input().down(Action::Exit));
    pushFinger(*window_, SDL_FINGERUP, 3, centre(TouchControls::EnterExit));
    frames(1);

    // With nobody to drive or walk (no "Player" or "Player1"), they hide.
    object("/Car").setActive(false);
    object("/Walker").setActive(false);
    frames(1);
    EXPECT_FALSE(window_->touchControls().shown());
}

TEST_F(WindowInputTest, LosingFocusSuspendsTheLoopAndCommitsTheStore) {
    auto& store = window_->runtime().service<engine::PrefsService>()->store();
    window_->setPauseOnFocusLoss(true);
    frames(1);
    ASSERT_FALSE(window_->suspended());
    store.setInt("windowTestKey", 7);
    ASSERT_GT(store.dirtyCount(), 0u);
    key(SDL_SCANCODE_W, true);
    ASSERT_FLOAT_EQ(input().axis(Axis::Throttle), 1.0f);
    const float timeScale = window_->runtime().timeScale();
    const auto frame = window_->runtime().time().frameCount;

    pushWindowEvent(*window_, SDL_WINDOWEVENT_FOCUS_LOST);
    frames(3);
    EXPECT_TRUE(window_->suspended());
    EXPECT_EQ(window_->runtime().time().frameCount, frame);
    EXPECT_EQ(store.dirtyCount(), 0u);
    EXPECT_FLOAT_EQ(window_->runtime().timeScale(), timeScale);
    EXPECT_FLOAT_EQ(input().axis(Axis::Throttle), 0.0f);  // nothing stays held

    pushWindowEvent(*window_, SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(*window_, SDL_WINDOWEVENT_MINIMIZED);
    frames(1);
    EXPECT_TRUE(window_->suspended());
    pushWindowEvent(*window_, SDL_WINDOWEVENT_RESTORED);
    frames(2);
    window_->setPauseOnFocusLoss(false);
    EXPECT_FALSE(window_->suspended());
    EXPECT_EQ(window_->runtime().time().frameCount, frame + 2);
    pushKey(SDL_SCANCODE_W, false);
}

TEST_F(WindowInputTest, GameSoundReachesTheSdlAudioDevice) {
    auto& audio = *window_->runtime().service<engine::AudioSystem>();
    if (std::string(audio.output().kind()) != "sdl") GTEST_SKIP() << "SDL's disk audio driver did not open";
    auto tone = std::make_shared<engine::AudioClip>();
    tone->name = "window-test-tone";
    tone->samples.resize(engine::kAudioSampleRate / 10);
    for (size_t i = 0; i < tone->samples.size(); ++i)
        tone->samples[i] = 0.5f * std::sin(float(i) * 2 * engine::kPi * 440 / engine::kAudioSampleRate);
    auto sizeNow = [] { return std::ifstream(audioFile(), std::ios::binary | std::ios::ate).tellg(); };
    const auto before = static_cast<long long>(sizeNow());
    engine::VoiceParams loud;
    loud.loop = true;
    engine::VoiceId voice = audio.mixer().play(tone, loud);
    ASSERT_TRUE(voice);
    // The device thread pulls the mixer in real time, about 10 ms a block.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    audio.mixer().stop(voice);
    std::ifstream file(audioFile(), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int loudSamples = 0;
    for (size_t i = size_t(before); i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        float s;
        std::memcpy(&s, &bytes[i], sizeof s);
        loudSamples += std::fabs(s) > 0.2f;
    }
    EXPECT_GT(loudSamples, 2000) << "of " << (bytes.size() - size_t(before)) / 4 << " samples written";
}

}  // namespace
}  // namespace app::testing
