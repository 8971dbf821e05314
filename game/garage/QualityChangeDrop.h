// Maps the graphics dropdown's three entries to the engine's quality levels: 0 -> 0,
// 1 -> 3, 2 -> 5, switching also the settings that are costly to change. Any other entry
// changes nothing. The choice becomes the player's
// setting, kept in the settings file. A widget action only.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class QualityChangeDrop : public GameBehaviour {
public:
    void InputMenu(int value);
};

void registerQualityChangeDrop(engine::Registry& r);

}  // namespace game
