// How the window sorts SDL's events before a frame: the keys it keeps for itself, whatever
// the game shows, and the input it queues for the frame (InputRouter).
//
// F11 and Alt+Enter switch full screen, F3 shows the frame figures, F12 saves a screenshot;
// a held key's repeats are not pressed again (they go to the game, which ignores them).
#pragma once

#include <SDL.h>

namespace app {

enum class WindowKey { None, Fullscreen, FrameStats, Screenshot };

WindowKey windowKey(const SDL_KeyboardEvent& key);

// Keys, text, pad buttons, the mouse and fingers: what the frame hands out in order.
bool isFrameInput(Uint32 eventType);

}  // namespace app
