// Puts a stuck player's car back on the road: `reset` (a widget action, or the Reset key)
// moves the car to the reset point and changes nothing else, so it keeps its heading and
// goes on at the same velocity.
//
//   start()   starts `TimeOn`: 2 s of game time later `spawnpoint` becomes the live object
//             named "Reset" (empty when there is none, and reset then does nothing);
//   update()  the Reset key.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ResetCar : public GameBehaviour {
public:
    // Where reset puts the car; scene data until the look-up replaces it.
    engine::Ref<engine::Object> spawnpoint;

    void reset();
    TimedSequence TimeOn();

    void start() override;
    void update() override;
};

void registerResetCar(engine::Registry& r);

}  // namespace game
