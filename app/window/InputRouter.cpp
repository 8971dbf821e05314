/*
 * Sorts a batch of SDL events among the advert, the widgets, the touch controls and the player's
 * controls, then folds what is held into the runtime's Input. route comes first: it takes the
 * events in order and gathers look turns, fire state and finger ownership in members.
 * applyControls then spends that gathered state, so a turn or a quick click counts once. An advert
 * on screen outranks the rest for presses and keys. After it, each handler offers an event to one
 * taker at a time and stops at the first that claims it. The mouse and one finger share a single
 * widget pointer, and widgetFinger_ says when a finger owns it.
 */
#include "app/window/InputRouter.h"

#include <algorithm>
#include <optional>

#include "app/window/InterstitialView.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/FollowCamera.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/UiLayout.h"
#include "game/platform/ShooterKit.h"
#include "kits/ads/AdSdk.h"

namespace app {

using engine::Vec2;

namespace {

// Degrees the view turns per pixel the mouse moves, and per drawable pixel a finger drags.
constexpr float kMouseLookDegrees = 0.18f;
// A finger dragged 40 pixels to the right turns the view by 40 * 0.25 = 10 degrees.
constexpr float kTouchLookDegrees = 0.25f;

}  // namespace

// With no scene the layout has no widgets but still carries the screen size, so the handlers can
// use it without a special case.
engine::UiLayout InputRouter::layOut(const RoutingView& view) const {
    if (engine::Scene* scene = runtime_.scene()) return engine::layoutUi(*scene, view.screen);
    engine::UiLayout empty;
    empty.screen = view.screen;
    return empty;
}

// Key, pad and pointer handlers share one layout, so a widget is hit where it was laid out; a run
// of moves reuses it.
void InputRouter::route(const std::vector<SDL_Event>& events, const RoutingView& view) {
    engine::UiLayout layout = layOut(view);
    for (const SDL_Event& e : events) {
        switch (e.type) {
            case SDL_KEYDOWN:
                keyDown(e, layout);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                padButton(e, layout);
                break;
            case SDL_KEYUP:
                // Releases skip the advert, rebinding and text checks that presses go through, so
                // a key held when one of those begins can still be let go.
                controls_.handle(e);
                break;
            case SDL_TEXTINPUT:
                pointer_.text(e.text.text);
                break;
            default:
                pointerEvent(e, layout, view);
                // A press or release may have shown, hidden or moved widgets.
                if (e.type != SDL_MOUSEMOTION && e.type != SDL_FINGERMOTION) layout = layOut(view);
                break;
        }
    }
}

// Call it after route. It empties the gathered look and the tapped fire, so a second call without
// new events adds no further turn.
void InputRouter::applyControls(engine::Input& input) {
    if (advertShowing()) {
        // The advert has the screen: the car and the walker get nothing meanwhile.
        PlayerControls none;
        // A fresh PlayerControls has nothing held, so applying it clears the controls while
        // controls_ keeps its own record of the keys.
        none.apply(input, {}, false);
        return;
    }
    ExtraControls extra = touch_.takeControls();
    // mouseFireTapped_ catches a click whose press and release arrive in the same batch:
    // mouseFire_ is already false again by now, yet the shot still counts for one frame.
    extra.fire = mouseFire_ || mouseFireTapped_;
    mouseFireTapped_ = false;
    // The game says who the player is: its walker, on foot or riding in the car.
    const bool onFoot = playerOnFoot();
    if (!onFoot) lookDrag_ = false;
    if (onFoot) input.addLook(look_.yaw, look_.pitch);
    // Cleared even when not on foot, otherwise turns gathered in the car would swing the view on
    // stepping out.
    look_ = {};
    controls_.apply(input, extra, onFoot);
}

// Held state lives in several places: the helpers, the members here and the runtime's Input. All
// are let go together, since a source left held would be applied again at the next frame.
void InputRouter::reset() {
    controls_.releaseKeys();
    touch_.releaseAll();
    focus_.clear();
    pointer_.cancel();
    mouseFire_ = mouseFireTapped_ = false;
    widgetFinger_ = -1;
    lookDrag_ = false;
    lookFinger_ = -1;
    look_ = {};
    adClosePressed_ = false;
    runtime_.input().releaseAll();
}

// The same listener goes to three holders. The two copies must come before the move, which leaves
// f unspecified.
void InputRouter::setUserActionListener(std::function<void(const std::string&)> f) {
    userAction_ = f;
    focus_.onUserAction = f;
    pointer_.onUserAction = std::move(f);
}

// True when time is stopped, when there is no scene, or when no live object has an enabled
// FollowCamera.
bool InputRouter::inMenu() const {
    if (runtime_.timeScale() == 0) return true;
    bool following = false;
    if (engine::Scene* scene = runtime_.scene())
        scene->forEachObject([&](engine::Object& o) {
            // The walk over the objects is not cut short, so once a camera is found the rest are
            // skipped here and cannot overwrite the answer.
            if (following || !o.live()) return;
            auto* f = o.getComponent<engine::FollowCamera>();
            following = f && f->enabled();
        });
    return !following;
}

bool InputRouter::advertShowing() const {
    auto* ads = kits::ads::findAdSdk(runtime_);
    return ads && ads->interstitialShowing();
}

// Call it only while advertShowing() holds, as the SDK pointer is used unchecked. The listener
// hears of the closing before it happens.
void InputRouter::closeAdvert() {
    if (userAction_) userAction_("close-advert");
    kits::ads::findAdSdk(runtime_)->closeInterstitial();
}

bool InputRouter::playerOnFoot() const { return game::ShooterKit(&runtime_).playerOnFoot(); }

// The order of the checks is the priority: advert, rebinding, open list or text, focus keys, then
// the game's controls. Moving one changes who gets a key that several want.
void InputRouter::keyDown(const SDL_Event& e, const engine::UiLayout& layout) {
    const SDL_Scancode key = e.key.keysym.scancode;
    if (advertShowing()) {
        if (key == SDL_SCANCODE_ESCAPE) closeAdvert();
        return;
    }
    // The settings screen waits for a key to bind: this one, or Escape to keep the old.
    if (auto* s = runtime_.service<engine::SettingsService>(); s && s->rebinding() && !e.key.repeat) {
        if (key == SDL_SCANCODE_ESCAPE)
            s->cancelRebind();
        else
            s->finishRebind(SDL_GetScancodeName(key));
        return;
    }
    // The || stops at the first success, so one Escape undoes one thing: an open list, then what
    // the pointer has for Escape, and further down the topmost panel.
    if (key == SDL_SCANCODE_ESCAPE && (pointer_.closeList() || pointer_.key(WidgetPointer::Key::Escape))) return;
    if (pointer_.editing()) {
        // Every other key is the text's (it arrives as text input).
        if (key == SDL_SCANCODE_BACKSPACE)
            pointer_.key(WidgetPointer::Key::Backspace);
        else if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)
            pointer_.key(WidgetPointer::Key::Enter);
        return;
    }
    if (key == SDL_SCANCODE_TAB) {
        focus_.move(layout, (e.key.keysym.mod & KMOD_SHIFT) ? WidgetFocus::Move::Previous : WidgetFocus::Move::Next);
        return;
    }
    const bool menu = inMenu();
    if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) {
        // Repeats are swallowed, so holding Enter presses a widget once.
        if (!e.key.repeat) focus_.activate(layout, pointer_);
        return;
    }
    if (key == SDL_SCANCODE_ESCAPE && !e.key.repeat && focus_.back(layout)) return;
    if (menu) {
        std::optional<WidgetFocus::Move> m;
        if (key == SDL_SCANCODE_UP) m = WidgetFocus::Move::Up;
        if (key == SDL_SCANCODE_DOWN) m = WidgetFocus::Move::Down;
        if (key == SDL_SCANCODE_LEFT) m = WidgetFocus::Move::Left;
        if (key == SDL_SCANCODE_RIGHT) m = WidgetFocus::Move::Right;
        // The arrows also reach the game: a menu scene may still have a car to steer.
        if (m) focus_.move(layout, *m);
    }
    controls_.handle(e);
}

void InputRouter::padButton(const SDL_Event& e, const engine::UiLayout& layout) {
    if (advertShowing()) {
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) closeAdvert();
        return;
    }
    // In play the pad drives (its buttons are read as held); the menu keys are for menus.
    if (!inMenu() || pointer_.editing()) return;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            focus_.move(layout, WidgetFocus::Move::Up);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            focus_.move(layout, WidgetFocus::Move::Down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            focus_.move(layout, WidgetFocus::Move::Left);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            focus_.move(layout, WidgetFocus::Move::Right);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            focus_.activate(layout, pointer_);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            // The panel is asked only when no list was open, so one press of B closes one thing.
            if (!pointer_.closeList()) focus_.back(layout);
            break;
        default:
            break;
    }
}

void InputRouter::pointerEvent(const SDL_Event& e, const engine::UiLayout& layout, const RoutingView& view) {
    const Vec2 size = view.screen;
    const bool ad = advertShowing();
    const engine::UiRect close = InterstitialView::closeButton(size);
    // Mouse events come in window units while widgets use drawable pixels. In a window 800 wide
    // with 1600 drawable pixels, x = 400 becomes 400 * 1600 / 800 = 800. The max keeps a
    // zero-sized window from dividing by zero.
    auto fromWindow = [&](int x, int y) {
        return Vec2{float(x) * size.x / std::max(view.window.x, 1.0f),
                    float(y) * size.y / std::max(view.window.y, 1.0f)};
    };
    auto adPress = [&](Vec2 p) { adClosePressed_ = close.contains(p); };
    // Closing needs both the press and the release on the button, so a press begun before the
    // advert appeared cannot close it.
    auto adRelease = [&](Vec2 p) {
        if (adClosePressed_ && close.contains(p)) closeAdvert();
        adClosePressed_ = false;
    };

    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // SDL also makes mouse events out of touches; skipping those keeps a finger from
            // acting twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                // Held, it turns the view on foot; the pointer is hidden and held meanwhile.
                if (!ad && playerOnFoot()) lookDrag_ = true;
                return;
            }
            if (e.button.button != SDL_BUTTON_LEFT || widgetFinger_ >= 0) return;
            const Vec2 p = fromWindow(e.button.x, e.button.y);
            if (ad) return adPress(p);
            // Whatever the widgets do not take is the game's: the left button fires.
            if (!pointer_.press(layout, p)) mouseFire_ = mouseFireTapped_ = true;
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                lookDrag_ = false;
                return;
            }
            if (e.button.button != SDL_BUTTON_LEFT || widgetFinger_ >= 0) return;
            const Vec2 p = fromWindow(e.button.x, e.button.y);
            // Cleared before the advert check, so fire does not stay held when an advert appears
            // between press and release.
            mouseFire_ = false;
            if (ad) return adRelease(p);
            pointer_.release(layout, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || ad) return;
            if (lookDrag_) {
                look_.yaw += float(e.motion.xrel) * kMouseLookDegrees;
                // SDL's y grows downwards, so moving the mouse down lowers the pitch: 10 down
                // gives -1.8 degrees.
                look_.pitch -= float(e.motion.yrel) * kMouseLookDegrees;
                return;
            }
            if (widgetFinger_ >= 0) return;
            pointer_.move(layout, fromWindow(e.motion.x, e.motion.y));
            return;
        }
        case SDL_FINGERDOWN: {
            touch_.noticeTouch();
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (ad) return adPress(p);
            if (touch_.fingerDown(e.tfinger.fingerId, p, size)) return;
            // The finger takes the shared pointer only when neither another finger nor the mouse
            // has it.
            if (widgetFinger_ < 0 && !pointer_.down()) {
                widgetFinger_ = e.tfinger.fingerId;
                if (pointer_.press(layout, p)) return;
                // Open ground: on foot the finger drags the view round instead.
                if (lookFinger_ < 0 && playerOnFoot()) {
                    pointer_.cancel();
                    widgetFinger_ = -1;
                    lookFinger_ = e.tfinger.fingerId;
                    lookFingerAt_ = p;
                }
            }
            return;
        }
        case SDL_FINGERMOTION: {
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (touch_.fingerMove(e.tfinger.fingerId, p, size)) return;
            if (e.tfinger.fingerId == lookFinger_) {
                look_.yaw += (p.x - lookFingerAt_.x) * kTouchLookDegrees;
                look_.pitch -= (p.y - lookFingerAt_.y) * kTouchLookDegrees;
                // The anchor follows the finger, so each event adds only its own step and not the
                // whole drag again.
                lookFingerAt_ = p;
                return;
            }
            if (e.tfinger.fingerId == widgetFinger_ && !ad) pointer_.move(layout, p);
            return;
        }
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (touch_.fingerUp(e.tfinger.fingerId)) return;
            if (e.tfinger.fingerId == lookFinger_) {
                lookFinger_ = -1;
                return;
            }
            // Fingers put down during an advert never become widgetFinger_, so their release
            // reaches the close button here.
            if (e.tfinger.fingerId != widgetFinger_) {
                if (ad) adRelease(p);
                return;
            }
            widgetFinger_ = -1;
            if (ad) {
                // This finger went down before the advert came. Its widget press is dropped
                // instead of being completed underneath.
                pointer_.cancel();
                return adRelease(p);
            }
            pointer_.release(layout, p);
            return;
        }
        default:
            return;
    }
}

}  // namespace app
