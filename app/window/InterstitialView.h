// The full-screen interstitial advert of the local advertising stand-in, as the window shows
// it: it covers everything, the game stands paused behind it, and it takes every press until
// the player closes it with the close button in its top-right corner (or Escape, the
// desktop's back key), or it closes itself after 5 seconds.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

struct ImDrawList;

namespace app {

class WidgetFonts;
}

namespace engine {
class TextLanguage;
}

namespace app {

class InterstitialView {
public:
    // The close button, screen pixels (origin top-left).
    static engine::UiRect closeButton(engine::Vec2 screen);
    // `pressed`: the close button is held down.
    // `language`: the player's text table, or null to show the texts as written.
    static void paint(ImDrawList& list, engine::Vec2 screen, const WidgetFonts& fonts, bool pressed,
                      const engine::TextLanguage* language);
};

}  // namespace app
