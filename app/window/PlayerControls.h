// The keyboard and the gamepads as the player's controls: the same axes and action keys the
// console's `input` and `key` commands hold, written into the runtime's Input each frame.
//
// Keyboard (by key position, so any layout works), as the player's key bindings say (by
// default): W/S or Up/Down throttle and brake, A/D or Left/Right steer, the same keys walk
// on foot (walk-y forward, walk-x right), Space handbrake, E gets in or out, R resets the car
// (reloads on foot), Escape pauses (when no widget wants it first). The arrows and Escape
// are fixed; the rest follow the settings.
//
// Gamepads (SDL game controllers, plugged in or out at any time): right trigger throttle,
// left trigger brake, left stick steers and walks, right stick turns the view on foot, A handbrake, Y gets in or out, B
// resets, X reloads, right shoulder fires, Start pauses.
//
// One key gets in and out, but the game hears `enter` and `exit` apart: on foot it is
// `enter`, at the wheel `exit`, never both in one frame (getting in and straight back out).
// The choice is made when the key goes down and kept while it is held, so the switch it
// causes does not turn it into the other action. R does the same with `reload` on foot and
// `reset` at the wheel. The front end tells which by asking the game whether its walking
// player is on foot (other characters, such as zombies, walk too and never count).
//
// Each axis takes the strongest of the keyboard, the pads and the touch controls (whose
// pedals and steering walk too). A key pressed and let go between two frames still counts
// as held for one frame, so a quick tap is not lost on a slow frame.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings/Settings.h"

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

    // The keys of the bound actions; a name the keyboard does not know keeps that action's
    // default key, and the names refused are returned.
    std::vector<std::string> setBindings(const engine::KeyBindings& keys);
    SDL_Scancode boundKey(engine::BoundAction a) const { return bound_[size_t(a)]; }

    // Key presses and releases (repeats are ignored) and pads plugged in or out.
    void handle(const SDL_Event& e);
    // Everything let go (focus lost): nothing stays held.
    void releaseKeys();

    // Writes every axis and action of the frame; `onFoot` as above.
    void apply(engine::Input& input, const ExtraControls& extra, bool onFoot);
    // Pads open now.
    size_t padCount() const { return pads_.size(); }
    // Closes every pad (before the game controller subsystem shuts down).
    void closePads();

private:
    // Held now, or pressed since the last apply.
    bool held(SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) const;

    // An action chosen by the situation when its control went down, held while it is.
    struct Latch {
        bool held = false;
        bool first = false;  // the on-foot choice
        // Sets the latch from `down` and returns whether the on-foot and the at-the-wheel
        // action are down.
        std::pair<bool, bool> update(bool down, bool onFoot);
    };

    std::array<SDL_Scancode, engine::kBoundActionCount> bound_{SDL_SCANCODE_W, SDL_SCANCODE_S,     SDL_SCANCODE_A,
                                                               SDL_SCANCODE_D, SDL_SCANCODE_SPACE, SDL_SCANCODE_E,
                                                               SDL_SCANCODE_R};
    std::array<bool, SDL_NUM_SCANCODES> keys_{};
    std::array<bool, SDL_NUM_SCANCODES> tapped_{};
    Latch inOut_, reloadReset_;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace app
