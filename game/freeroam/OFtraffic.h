// Switches the traffic on for good when a body tagged "Player" (the player's car) enters
// this object's trigger volume; other bodies are ignored.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class OFtraffic : public GameBehaviour {
public:
    engine::Ref<engine::Object> Traffic;

    void onTriggerEnter(engine::Collider& other) override;
};

void registerOFtraffic(engine::Registry& r);

}  // namespace game
