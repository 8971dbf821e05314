// The start-up forwarder: 1 s of game time after its first frame, replaces the scene by the
// menu (build index 1).
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class Load : public GameBehaviour {
public:
    void start() override;

private:
    TimedSequence LoadMenu();
};

}  // namespace game
