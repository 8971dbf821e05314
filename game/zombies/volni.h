// Hides its own object 2 s of game time after the object is first shown (its first frame).
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class volni : public GameBehaviour {
public:
    TimedSequence startwave();

    void start() override;
};

void registervolni(engine::Registry& r);

}  // namespace game
