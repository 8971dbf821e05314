/*
 * Two stateless filters over SDL events: one turns a fresh key press into a window command, the
 * other checks an event type against a fixed list.
 */
#include "app/window/WindowKeys.h"

namespace app {

WindowKey windowKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return WindowKey::None;
    const SDL_Scancode code = key.keysym.scancode;
    // Either Enter key counts, with either Alt; without Alt it falls through to None and is not
    // kept by the window.
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT))) return WindowKey::Fullscreen;
    if (code == SDL_SCANCODE_F3) return WindowKey::FrameStats;
    if (code == SDL_SCANCODE_F12) return WindowKey::Screenshot;
    return WindowKey::None;
}

bool isFrameInput(Uint32 eventType) {
    switch (eventType) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace app
