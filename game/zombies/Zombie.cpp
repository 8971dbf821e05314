#include "game/zombies/Zombie.h"

#include <cmath>

#include "engine/core/Registry.h"

namespace game {

void Zombie::weaponHit(HitInfo& hit) {
    ZombieCharacter* struck = hit.zombie;
    if (!struck || struck->isDying()) return;
    if (!dynamic_cast<Zombie*>(struck)) {
        struck->takeDamage(hit.totalDamage());
        return;
    }
    // A damage that is not a number would leave the shared health unusable for the run.
    const float damage = hit.totalDamage();
    if (!std::isfinite(damage)) return;
    hp -= damage;
    if (hp <= 0) {
        ++ZombieCOUNT;
        struck->die();
    }
}

void Zombie::start() {
    ZombieCharacter::start();
    ShooterKit(runtime()).setHitHook(&Zombie::weaponHit);
}

void registerZombie(engine::Registry& r) {
    // The kit's settings, under the game's class name, and the game's class-level state.
    auto b = r.add<Zombie>("Zombie");
    kits::shooter::addZombieCharacterMembers(b)
        .staticField("ZombieCOUNT", &shared::ZombieCOUNT)
        .staticField("hp", &shared::hp);
}

}  // namespace game
