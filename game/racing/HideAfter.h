// Hides `targets` `seconds` of game time after its object is shown (its first frame): the
// race's "go" word and the countdown's last figure leave the screen once the race is on.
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

    void start() override;
    TimedSequence hideLater();
};

void registerHideAfter(engine::Registry& r);

}  // namespace game
