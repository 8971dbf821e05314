// A trigger volume on a zombie (on the object with its character controller): the car
// ("Player") entering at 10 km/h or more knocks the zombie down without counting a kill;
// the car leaving, at any speed, stands it up again.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class TrigZombieDeath : public GameBehaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

void registerTrigZombieDeath(engine::Registry& r);

}  // namespace game
