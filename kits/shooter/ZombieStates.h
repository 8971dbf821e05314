// The zombie character's states, each in its own file: what a state does on entry, and each
// frame while the zombie is in it. Private to the zombie character (ZombieCharacter.h).
//
//   idle     ZombieIdleState.cpp     stands, then wanders
//   wander   ZombieWanderState.cpp   walks to a random point near home
//   chase    ZombieChaseState.cpp    runs at the player, or to where it was last seen
//   attack   ZombieAttackState.cpp   faces the player and strikes
//   dying    ZombieDyingState.cpp    lets go: controller and agent off, ragdoll released
#pragma once

namespace engine {
class Object;
}

namespace kits::shooter {

class ZombieCharacter;

// What the zombie knows this frame, for the state it is in.
struct ZombieSenses {
    float dt = 0;
    // The chased object, or null when there is none.
    engine::Object* target = nullptr;
    // Metres to the target on the ground plane (infinite without one).
    float reach = 0;
};

struct ZombieStates {
    static void enterIdle(ZombieCharacter& zombie);
    static void updateIdle(ZombieCharacter& zombie, const ZombieSenses& senses);
    static void enterWander(ZombieCharacter& zombie);
    static void updateWander(ZombieCharacter& zombie, const ZombieSenses& senses);
    static void enterChase(ZombieCharacter& zombie);
    static void updateChase(ZombieCharacter& zombie, const ZombieSenses& senses);
    static void enterAttack(ZombieCharacter& zombie);
    static void updateAttack(ZombieCharacter& zombie, const ZombieSenses& senses);
    static void enterDying(ZombieCharacter& zombie);
};

}  // namespace kits::shooter
