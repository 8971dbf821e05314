// The game's view of the shooter kit: the walking player and its weapon, the hook through
// which the game decides what a weapon hit does, and the zombies' dying state and
// components. The player is looked up afresh at each call; with no runtime or scene behind
// the facade (a scene still being built) reads give null or false and writes do nothing.
#pragma once

#include "kits/shooter/HitInfo.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/ZombieCharacter.h"

namespace engine {
class Animator;
class CharacterController;
class NavAgent;
class Object;
class Ragdoll;
class Runtime;
}  // namespace engine

namespace game {

using kits::shooter::BodyPart;
using kits::shooter::HitHook;
using kits::shooter::HitInfo;
using kits::shooter::Weapon;
using kits::shooter::ZombieCharacter;

class ShooterKit {
public:
    explicit ShooterKit(engine::Runtime* runtime) : runtime_(runtime) {}

    // The walking player: the first live object tagged "Player1", or null.
    engine::Object* player() const;
    // Whether the player walks: the walking player is there with its controller enabled. At
    // the wheel it rides in the car with its controller off; zombies' controllers don't count.
    bool playerOnFoot() const;
    // The weapon it carries, or null.
    Weapon* playerWeapon() const;
    // What a weapon hit does in the current scene from now on (the game counts kills and
    // lowers its shared zombie health here); an empty hook gives back the kit's own handling.
    // The hook ends with the scene.
    void setHitHook(HitHook hook);

    // On a zombie's object; null, false or nothing when it has no such component.
    static ZombieCharacter* zombie(const engine::Object& object);
    static bool isDying(const engine::Object& object);
    // Puts the zombie into its dying state: controller and agent off, ragdoll released.
    static void startDying(engine::Object& object);
    static engine::NavAgent* agent(const engine::Object& object);
    static engine::CharacterController* controller(const engine::Object& object);
    static engine::Animator* animator(const engine::Object& object);
    static engine::Ragdoll* ragdoll(const engine::Object& object);

private:
    engine::Runtime* runtime_;
};

}  // namespace game
