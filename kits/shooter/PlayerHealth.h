// PlayerHealth: the walking player's health. Zombies' attacks lower it; when it runs out
// the player falls (its Ragdoll is released if it has one, else its body object tips over
// backwards), lies for `downSeconds`, then stands again with full health beside the
// player's car (the live object tagged `respawnTag`, moved by `respawnOffset`), else at
// `respawnPoint`, else where it first stood.
//
// Damage is ignored while the player is down and while its CharacterController is
// disabled (it sits in a car). Hooks: start() remembers the first place; update() runs the
// fall and the wait.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kits/shooter/PlayerTags.h"

namespace engine {
class Registry;
}

namespace kits::shooter {

class PlayerHealth : public engine::Behaviour {
public:
    float maxHealth = 100;
    float health = 100;
    // Seconds to fall over, and to lie before standing again.
    float fallSeconds = 0.6f;
    float downSeconds = 3;
    // Stand again beside the live object with this tag ("" for none), world offset in metres;
    // the game's car tag unless scene data says otherwise.
    std::string respawnTag = playerTags().car;
    engine::Vec3 respawnOffset{-3, 0, 0};
    engine::Ref<engine::Object> respawnPoint;
    // What tips over when there is no ragdoll (default: this object).
    engine::Ref<engine::Object> body;

    // Lowers the health by `amount` (non-positive or non-finite amounts are ignored).
    void takeDamage(float amount);
    // The registry's "takeDamage".
    void damage(float amount) { takeDamage(amount); }
    bool alive() const { return !down_; }
    bool isDown() const { return down_; }
    // Stands the player up at once at the respawn place, with full health.
    void revive();
    int deaths() const { return deaths_; }

    void start() override;
    void update() override;

private:
    void fall();
    engine::Vec3 respawnPlace() const;
    engine::Object* fallingBody() const;

    bool down_ = false;
    float downFor_ = 0;
    int deaths_ = 0;
    engine::Vec3 firstPlace_;
    engine::Quat bodyUpright_;
};

void registerPlayerHealth(engine::Registry& registry);

}  // namespace kits::shooter
