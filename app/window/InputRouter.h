// Where the window's input goes. The keys, pad buttons, text, mouse and fingers queued since
// the last frame are handed out in order, each to the first that wants it:
//
//  - the interstitial advert, while it shows: it takes everything; Escape, pad B or a tap
//    on its close button closes it;
//  - the settings screen waiting for a key to bind: the next key is bound (Escape keeps the
//    old one);
//  - the widgets: the pointer (WidgetPointer) takes presses on them and, while a field is
//    edited, every key; the focus (WidgetFocus) takes Tab, Enter and Escape, and in menus
//    (see inMenu) the arrows and the pad's d-pad, A and B;
//  - the touch controls take fingers on their pads;
//  - the player: the keyboard and the pads drive and walk (PlayerControls), the left button
//    on no widget fires, and on foot the right button held or a finger on open ground
//    turns the view.
//
// applyControls then writes the player's share into the runtime's Input. F11, F3, F12 and
// Alt+Enter never come here: they are the window's own (WindowKeys).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/window/PlayerControls.h"
#include "app/window/TouchControls.h"
#include "app/window/WidgetFocus.h"
#include "app/window/WidgetPointer.h"
#include "engine/core/Math.h"

namespace engine {
class Input;
class Runtime;
struct UiLayout;
}  // namespace engine

namespace app {

// Degrees the view is to turn in the next frame.
struct ViewTurn {
    float yaw = 0, pitch = 0;
};

// The window as the events saw it.
struct RoutingView {
    // The drawable size in pixels, which the widgets and fingers use.
    engine::Vec2 screen;
    // The window's size in its own coordinates, which mouse events use.
    engine::Vec2 window;
};

class InputRouter {
public:
    explicit InputRouter(engine::Runtime& runtime) : runtime_(runtime) {}

    // Hands out `events` in order. The widgets are laid out again after each press or
    // release, which may show, hide or move them.
    void route(const std::vector<SDL_Event>& events, const RoutingView& view);
    // The frame's player controls into `input`: none while the advert shows; otherwise the
    // keyboard, the pads, the touch pads, the mouse's fire (a click shorter than a frame
    // still fires once) and, on foot, the view's turn.
    void applyControls(engine::Input& input);
    // Lets go of everything held: keys, pads' latches, fingers, the pointer, the mouse's
    // fire, the view's turn and the runtime's Input.
    void reset();

    // Hears the user actions that are not Input: the widgets' (by pointer or focus) and
    // "close-advert".
    void setUserActionListener(std::function<void(const std::string& line)> f);

    // The right button is turning the view: the window hides and holds the pointer.
    bool lookDragging() const { return lookDrag_; }
    // The advert's close button is held down (it is drawn pressed).
    bool advertClosePressed() const { return adClosePressed_; }
    // The widgets are a menu now: no one is being followed in play, or the game is paused.
    bool inMenu() const;

    WidgetPointer& pointer() { return pointer_; }
    const WidgetPointer& pointer() const { return pointer_; }
    WidgetFocus& focus() { return focus_; }
    const WidgetFocus& focus() const { return focus_; }
    TouchControls& touch() { return touch_; }
    const TouchControls& touch() const { return touch_; }
    PlayerControls& controls() { return controls_; }
    const PlayerControls& controls() const { return controls_; }

private:
    engine::UiLayout layOut(const RoutingView& view) const;
    void keyDown(const SDL_Event& e, const engine::UiLayout& layout);
    void padButton(const SDL_Event& e, const engine::UiLayout& layout);
    void pointerEvent(const SDL_Event& e, const engine::UiLayout& layout, const RoutingView& view);
    bool advertShowing() const;
    void closeAdvert();
    bool playerOnFoot() const;

    engine::Runtime& runtime_;
    WidgetPointer pointer_;
    WidgetFocus focus_;
    PlayerControls controls_;
    TouchControls touch_;
    std::function<void(const std::string&)> userAction_;

    bool mouseFire_ = false;
    bool mouseFireTapped_ = false;
    int64_t widgetFinger_ = -1;
    // On foot the right mouse button held, or a finger on open ground, turns the view by
    // what it moves; the turn is handed to the frame as a look amount.
    bool lookDrag_ = false;
    int64_t lookFinger_ = -1;
    engine::Vec2 lookFingerAt_;
    ViewTurn look_;
    bool adClosePressed_ = false;
};

}  // namespace app
