/*
 * Hands one registry to the register function of each behaviour in the kit, so a game needs a
 * single call; PlayerFigure is registered here too.
 */
#include "kits/shooter/ShooterTypes.h"

#include "kits/shooter/PlayerFigure.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

void registerShooterKit(engine::Registry& registry) {
    registerShooterPlayer(registry);
    registerPlayerFigure(registry);
    registerWeapon(registry);
    registerPlayerHealth(registry);
    registerZombieCharacter(registry);
}

}  // namespace kits::shooter
