// Gives the player's car the level's starting heading: the spawner makes it unturned, and
// `offolder`, started on the first frame, turns it `time` seconds of game time later to the
// Euler angles (rotateX, rotateY, rotateZ). Without a car by then it is not turned.
#pragma once

#include <cstdint>

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class Offholder : public GameBehaviour {
public:
    // Delay before the turn, seconds of game time.
    float time = 0.5f;
    // The car's starting rotation, degrees (engine Euler order: Z, then X, then Y).
    int32_t rotateX = 0;
    int32_t rotateY = 0;
    int32_t rotateZ = 0;

    TimedSequence offolder();

    void start() override;
};

void registerOffholder(engine::Registry& r);

}  // namespace game
