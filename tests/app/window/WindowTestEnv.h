// One hidden game window shared by the window tests, opened on first use on the showcase
// scene (tests/app/window/data/showcase.json) with a store that keeps nothing. Without a
// display it uses SDL's offscreen driver (EGL). Tests skip with the reason when no OpenGL
// context can be made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/window/GameWindow.h"

namespace app::testing {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 360;

std::string showcaseScene();

// Null when there is no OpenGL here; `reason` then says why.
GameWindow* sharedWindow(std::string& reason);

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
void pushKey(SDL_Scancode key, bool down);

}  // namespace app::testing
