// On its first frame puts `arrow` under the same parent as `player` (the top of the
// hierarchy when `player` has none), keeping the arrow where it is in the world.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ArrowAttach : public GameBehaviour {
public:
    engine::Ref<engine::Object> arrow;
    engine::Ref<engine::Object> player;

    void start() override;
};

void registerArrowAttach(engine::Registry& r);

}  // namespace game
