// The garage menu's Quit button: asks the game to close (the store and the settings are
// committed as at any quit). A widget action only.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class QuitGame : public GameBehaviour {
public:
    void Quit();
};

void registerQuitGame(engine::Registry& r);

}  // namespace game
