// The mode launcher: each action waits 0.5 s of game time (restarting time first when the
// game is paused), then replaces the scene by a
// fixed build index. `afjuststeer` passes a slider's value to the current car's steering.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class LoadLevelScript : public GameBehaviour {
public:
    void Menu();       // scene 1
    void FreeRoad();   // scene 2
    void Zombie();     // scene 3
    void Racing();     // scene 4
    void testspeed();  // scene 5
    void afjuststeer(float value);

private:
    TimedSequence LoadAfterHalfSecond(int buildIndex);
};

}  // namespace game
