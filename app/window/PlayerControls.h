// The keyboard and the gamepads as the player's controls: the same axes and action keys the
// console's `input` and `key` commands hold, written into the runtime's Input each frame.
//
// Keyboard (by key position, so any layout works): W/S or Up/Down throttle and brake, A/D or
// Left/Right steer, the same keys walk on foot (walk-y forward, walk-x right), Space
// handbrake, E gets in or out (both `enter` and `exit` go down), R resets the car and
// reloads, Escape pauses (when no widget wants it first).
//
// Gamepads (SDL game controllers, plugged in or out at any time): right trigger throttle,
// left trigger brake, left stick steers and walks, A handbrake, Y gets in or out, B resets,
// X reloads, right shoulder fires, Start pauses.
//
// Each axis takes the strongest of the keyboard, the pads and the touch controls (whose
// pedals and steering walk too).
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

namespace engine {
class Input;
}

namespace app {

// What the touch controls and the mouse add.
struct ExtraControls {
    float throttle = 0, brake = 0, steer = 0;
    bool enterExit = false;
    bool fire = false;
};

class PlayerControls {
public:
    PlayerControls() = default;
    ~PlayerControls();
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    // Key presses and releases (repeats are ignored) and pads plugged in or out.
    void handle(const SDL_Event& e);
    // Everything let go (focus lost): nothing stays held.
    void releaseKeys();

    // Writes every axis and action of the frame.
    void apply(engine::Input& input, const ExtraControls& extra) const;
    // Pads open now.
    size_t padCount() const { return pads_.size(); }
    // Closes every pad (before the game controller subsystem shuts down).
    void closePads();

private:
    bool held(SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) const;

    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    std::vector<SDL_GameController*> pads_;
};

}  // namespace app
