// Gives one opponent fixed values on its first frame: maximum speed 250 km/h, engine torque
// 350 N·m, brake torque 5000 N·m. A later level button overwrites them when `AiRacing` is
// one of the opponents it tunes.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class InstantiateRacing : public GameBehaviour {
public:
    // An opponent car with the vehicle kit's car controller.
    engine::Ref<engine::Object> AiRacing;

    void start() override;
};

}  // namespace game
