// Hides `targets` `seconds` of game time after its object is shown (its first frame): the
// race's "go" word and the countdown's last figure leave the screen once the race is on.
// With `onShow` false it waits for `Begin` instead, a widget action: the race's Start opens
// the start gate with it, counted from the same press as the opponents' release, so that
// both happen in one frame.
#pragma once

#include <vector>

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class HideAfter : public GameBehaviour {
public:
    std::vector<engine::Ref<engine::Object>> targets;
    float seconds = 1.5f;
    bool onShow = true;

    void start() override;
    void Begin();
    TimedSequence hideLater();
};

void registerHideAfter(engine::Registry& r);

}  // namespace game
