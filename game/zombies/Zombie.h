// The hunt's zombie: the shooter kit's zombie character with the game's rule for weapon kills.
//
// All zombies share one health, `hp`: 100 when the program starts and never restored, not per
// zombie, wave or scene. Every weapon hit on a zombie that is not already dying lowers it by
// the round's damage times the body part's multiplier; a hit that leaves it at 0 or below
// counts a kill in `ZombieCOUNT` and puts that zombie into the kit's dying state. Once the
// health has run out, each later hit kills the zombie it strikes. Other deaths (the kit's own
// causes, the console) are not counted. Zombies of the kit's own class that a scene may also
// hold keep the kit's handling (their own health).
//
// Hooks: start() starts the kit's zombie and installs the rule as the scene's weapon-hit
// hook (the same hook for every zombie; it ends with the scene).
#pragma once

#include <cstdint>

#include "game/platform/ShooterKit.h"
#include "game/state/SharedState.h"

namespace engine {
class Registry;
}

namespace game {

class Zombie : public ZombieCharacter {
public:
    // Zombies killed in the current wave (game::shared::ZombieCOUNT).
    static inline int32_t& ZombieCOUNT = shared::ZombieCOUNT;
    // The health all zombies share (game::shared::hp), in the weapon's damage units.
    static inline float& hp = shared::hp;

    // What a weapon hit does in a scene with the game's zombies.
    static void weaponHit(HitInfo& hit);

    void start() override;
};

void registerZombie(engine::Registry& r);

}  // namespace game
