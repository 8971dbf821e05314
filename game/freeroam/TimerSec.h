// A minutes-and-seconds counter driven by physics steps: five steps make a counted second,
// whatever their length. Every step it shows "minute : second" in `sectext` ("2 : 15").
#pragma once

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class TimerSec : public GameBehaviour {
public:
    // Fraction of the counted second, in steps of 0.2.
    float Milis = 0;
    // Counted seconds, 0 to 59.
    float second = 0;
    float minute = 0;
    engine::Ref<engine::Text> sectext;

    void fixedUpdate() override;
};

void registerTimerSec(engine::Registry& r);

}  // namespace game
