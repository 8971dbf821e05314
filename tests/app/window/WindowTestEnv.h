// One hidden game window shared by the window tests, opened on first use on the showcase
// scene (tests/app/window/data/showcase.json) with a store that keeps nothing. Without a
// display it uses SDL's offscreen driver (EGL), so CI needs no X server; sound goes to SDL's
// "disk" driver, a file the tests can read. Tests skip with the reason when no OpenGL
// context can be made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window/GameWindow.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Object;
}

namespace app::testing {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 360;

std::string showcaseScene();

// Null when there is no OpenGL here; `reason` then says why.
GameWindow* sharedWindow(std::string& reason);
// The file SDL's disk audio driver writes the window's sound to (32-bit float stereo).
std::string audioFile();

// Runs `frames` frames of 1/60 s and returns the last one's pixels (RGBA, top row first).
std::vector<std::uint8_t> drawFrames(GameWindow& window, int frames);

// How many pixels differ between two frames of the same size by more than a small step.
int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The number of distinct colours, a blank frame having one.
int distinctColours(const std::vector<std::uint8_t>& rgba);

// Saves a frame as `name`.png in $DRIVETOWN_WINDOW_SHOTS, when that is set.
void keepShot(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba);

// SDL events as the window would get them, at drawable pixel `p`.
void pushMouseButton(GameWindow& window, engine::Vec2 p, bool down);
void pushMouseMove(GameWindow& window, engine::Vec2 p);
void pushKey(SDL_Scancode key, bool down);
void pushText(const char* utf8);
// A finger (touch screens report 0..1 of the window) at drawable pixel `p`.
void pushFinger(GameWindow& window, Uint32 type, SDL_FingerID finger, engine::Vec2 p);
void pushWindowEvent(GameWindow& window, SDL_WindowEventID event);

// The shared window on a freshly loaded showcase, one frame drawn; every test starts here.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The live object at `path` (a failed test when absent).
    engine::Object& object(const char* path);
    // The centre of the widget at `path` in drawable pixels, as laid out now.
    engine::Vec2 centreOf(const char* path);
    engine::UiRect rectOf(const char* path);
    // Runs `n` frames (events pumped first).
    void frames(int n) { drawFrames(*window_, n); }

    GameWindow* window_ = nullptr;
};

}  // namespace app::testing
