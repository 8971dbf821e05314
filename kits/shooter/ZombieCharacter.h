// ZombieCharacter: the artificial intelligence of a zombie, on an object that carries a
// NavAgent, a CharacterController, an Animator and a Ragdoll (with the humanoid limbs below).
//
//   idle    stands (Animator idle) for a few seconds, then wanders;
//   wander  walks (walk) to a random point within `wanderRadius` of where it started;
//   chase   runs (run) at the walking player ("Player1") while it is within `sightRange`
//           and in line of sight (no static collider between eyes and chest), and on to the
//           place it was last seen for `memorySeconds` after losing it;
//   attack  within `attackRange`: stops, faces the player and strikes (attack), taking
//           `attackDamage` from its PlayerHealth every `attackInterval` seconds;
//   dying   die(): the controller and the agent are disabled and the ragdoll is released.
//           Nothing brings a dying zombie back.
//
// Walking is the agent's, over the scene's navmesh; the controller's capsule is kept on the
// zombie so cars and rounds meet it. With no navmesh in the scene the zombie walks straight
// through its controller instead. While its controller is disabled by someone else (a car
// knocked it down) it does nothing, and it starts again from idle once it is enabled.
//
// Hooks: start() takes its components and its home; update() senses the player and runs the
// state it is in (each state in its own file, ZombieStates.h); lateUpdate() puts the
// controller's capsule where the agent took the zombie.
#pragma once

#include "engine/core/Registry.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kits/shooter/PlayerTags.h"

namespace engine {
class Animator;
class CharacterController;
class NavAgent;
class Ragdoll;
class Registry;
}  // namespace engine

namespace kits::shooter {

struct ZombieStates;

enum class ZombieState { Idle, Wander, Chase, Attack, Dying };
const char* zombieStateName(ZombieState state);  // "idle", "wander", "chase", "attack", "dying"

class ZombieCharacter : public engine::Behaviour {
public:
    // Its own health, lowered by weapon hits when the game installs no hit hook.
    float health = 100;
    // Metres per second on the agent.
    float walkSpeed = 1.2f;
    float runSpeed = 3.5f;
    // Metres; seconds.
    float sightRange = 25;
    float sightInterval = 0.25f;
    float memorySeconds = 4;
    float eyeHeight = 1.6f;
    float attackRange = 1.5f;
    float attackDamage = 10;
    float attackInterval = 1.2f;
    float wanderRadius = 8;
    float idleSecondsMin = 2;
    float idleSecondsMax = 5;
    // Tag of the object chased: the game's walker tag unless scene data says otherwise.
    std::string targetTag = playerTags().walker;

    // Enters the dying state (once).
    void die();
    bool isDying() const { return state_ == ZombieState::Dying; }
    // Lowers its own health; at 0 or below it dies. Ignored while dying.
    void takeDamage(float amount);

    ZombieState state() const { return state_; }
    std::string stateName() const { return zombieStateName(state_); }
    // Writes from the console or scene data: "dying" kills; other values are ignored.
    void assignState(std::string name);

    // Its components (those on its object once it has started, else found now).
    engine::NavAgent* agent() const;
    engine::CharacterController* controller() const;
    engine::Animator* animator() const;
    engine::Ragdoll* ragdoll() const;

    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    friend struct ZombieStates;
    void enter(ZombieState state);
    bool lookFor(engine::Object& target);
    void goTo(engine::Vec3 point, float speed);
    void stop();
    void walkDirect(float dt);
    void face(engine::Vec3 point);
    void animate();

    ZombieState state_ = ZombieState::Idle;
    engine::Ref<engine::NavAgent> agent_;
    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Ragdoll> ragdoll_;
    engine::Vec3 home_;
    bool knockedDown_ = false;
    float stateTime_ = 0;
    float idleFor_ = 0;
    float sightTimer_ = 0;
    float attackTimer_ = 0;
    float repathTimer_ = 0;
    bool seen_ = false;
    double lastSeenTime_ = -1e9;
    engine::Vec3 lastSeen_;
    // Where it walks without a navmesh, and how fast.
    bool directMove_ = false;
    bool hasGoal_ = false;
    engine::Vec3 goal_;
    float goalSpeed_ = 0;
};

void registerZombieCharacter(engine::Registry& registry);

// The zombie's settings and state, for a class registered as a ZombieCharacter or as a game's
// class built on it (the game adds its own rules under its own name).
template <class T>
engine::ClassBuilder<T>& addZombieCharacterMembers(engine::ClassBuilder<T>& b) {
    return b.field("health", &ZombieCharacter::health)
        .field("walkSpeed", &ZombieCharacter::walkSpeed)
        .field("runSpeed", &ZombieCharacter::runSpeed)
        .field("sightRange", &ZombieCharacter::sightRange)
        .field("sightInterval", &ZombieCharacter::sightInterval)
        .field("memorySeconds", &ZombieCharacter::memorySeconds)
        .field("eyeHeight", &ZombieCharacter::eyeHeight)
        .field("attackRange", &ZombieCharacter::attackRange)
        .field("attackDamage", &ZombieCharacter::attackDamage)
        .field("attackInterval", &ZombieCharacter::attackInterval)
        .field("wanderRadius", &ZombieCharacter::wanderRadius)
        .field("idleSecondsMin", &ZombieCharacter::idleSecondsMin)
        .field("idleSecondsMax", &ZombieCharacter::idleSecondsMax)
        .field("targetTag", &ZombieCharacter::targetTag)
        .property("state", &ZombieCharacter::stateName, &ZombieCharacter::assignState)
        .op("die", &ZombieCharacter::die);
}

}  // namespace kits::shooter
