// Maps the shadows dropdown to one light: entry 1 gives it soft shadows, entry 0 turns its
// shadows off, any other entry changes nothing (hard shadows are never chosen). The choice
// becomes the player's setting, kept in the settings file. A widget action only.
#pragma once

#include "engine/render/Light.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ShadowDropDown : public GameBehaviour {
public:
    engine::Ref<engine::Light> light1;

    void InputMenu(int value);
};

void registerShadowDropDown(engine::Registry& r);

}  // namespace game
