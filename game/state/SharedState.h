// The class-level state behaviours share for one program run. Every scene change destroys
// the behaviours but not these values; a new process starts them again at their initial
// values. Each owning class exposes its field under the name the game uses (`money::moneyy`,
// `AIDIFFICULT::Difficult`, ...) as a reference to the variable here, so this is the one
// place where all of them and their initial values stand.
#pragma once

#include <cstdint>

namespace game::shared {

// money.moneyy: the money balance in whole dollars; replaced by the stored balance when a
// wallet starts.
inline int32_t moneyy = 0;
// AIDIFFICULT.Difficult: the race difficulty last chosen, 1 low to 4 hard; 0 none this run.
inline int32_t Difficult = 0;
// TestEstOff.index: engine model index of the current car; -1 for none.
inline int32_t index = 0;
// Timer.nagr: the reward of the last finished speed test.
inline int32_t nagr = 0;
// Zombie.ZombieCOUNT: zombies killed in the current wave.
inline int32_t ZombieCOUNT = 0;
// Zombie.hp: the zombie health, one value shared by all zombies, 100 at program start.
inline float hp = 100.0f;

}  // namespace game::shared
