// On-screen driving controls for touch screens: steer left and right at the bottom left,
// brake and gas pedals at the bottom right and a get in / get out button above the gas.
// They show once a finger has touched the screen and while the scene has someone to drive
// or walk (a live object tagged "Player" or "Player1"), and each finger holds the control it
// is on, sliding from one to the next, so steering and gas work together.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "app/window/PlayerControls.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

struct ImDrawList;

namespace engine {
class TextLanguage;
}

namespace app {

class WidgetFonts;

class TouchControls {
public:
    enum Pad { SteerLeft, SteerRight, Brake, Gas, EnterExit, kPads };

    // Where the pads sit on a screen of that many pixels (origin top-left).
    static std::array<engine::UiRect, kPads> layout(engine::Vec2 screen);

    void noticeTouch() { seen_ = true; }
    bool seen() const { return seen_; }
    // Shown this frame (the front end decides: seen, and someone to control).
    void setShown(bool shown);
    bool shown() const { return shown_; }

    // A finger went down at `p`; true when it landed on a pad (which then holds it).
    bool fingerDown(int64_t finger, engine::Vec2 p, engine::Vec2 screen);
    // True when the finger belongs to the pads.
    bool fingerMove(int64_t finger, engine::Vec2 p, engine::Vec2 screen);
    bool fingerUp(int64_t finger);
    void releaseAll() {
        fingers_.clear();
        tapped_ = {};
    }

    bool held(Pad pad) const;
    // Their share of the player's controls this frame. A pad tapped and let go since the
    // last call counts as held once, so a quick tap is not lost.
    ExtraControls takeControls();

    // `language`: the player's text table, or null to show the labels as written.
    void paint(ImDrawList& list, engine::Vec2 screen, const WidgetFonts& fonts,
               const engine::TextLanguage* language) const;

private:
    static int padAt(engine::Vec2 p, engine::Vec2 screen);

    bool seen_ = false;
    bool shown_ = false;
    std::map<int64_t, int> fingers_;  // finger -> pad, or -1 when it slid off every pad
    std::array<bool, kPads> tapped_{};
};

}  // namespace app
