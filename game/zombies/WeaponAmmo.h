// The rounds purchase on the walking player's weapon (on the weapon's object): `bulletson`
// pays 100 from the balance and adds 160 rounds to the weapon's reserve when the balance is
// at least 100; with less it does nothing. It plays no sound. A widget action.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class WeaponAmmo : public GameBehaviour {
public:
    void bulletson();
};

void registerWeaponAmmo(engine::Registry& r);

}  // namespace game
