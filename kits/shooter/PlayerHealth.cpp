/*
 * Runs the player's cycle of being hurt, falling, lying and standing again. Damage that empties
 * the health calls fall(), which starts a timer; update() advances it and calls revive() when it
 * runs out. The down flag ties these together: it blocks further damage, lets update() run and
 * tells revive() whether there is a pose to undo.
 */
#include "kits/shooter/PlayerHealth.h"

#include <cmath>

#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"

namespace kits::shooter {

using namespace engine;

void PlayerHealth::start() { firstPlace_ = object().transform().position(); }

Object* PlayerHealth::fallingBody() const {
    Object* b = body.get();
    return b ? b : &object();
}

void PlayerHealth::takeDamage(float amount) {
    if (!std::isfinite(amount) || amount <= 0 || down_) return;
    // Seated in a car: the walking body is not there to be hurt.
    if (CharacterController* cc = object().getComponent<CharacterController>(); cc && !cc->isActiveAndEnabled()) return;
    health -= amount;
    if (health <= 0) {
        // Clamped so that an overkill never leaves negative health to be read while the player
        // lies.
        health = 0;
        fall();
    }
}

void PlayerHealth::fall() {
    down_ = true;
    downFor_ = 0;
    ++deaths_;
    if (Ragdoll* ragdoll = object().getComponent<Ragdoll>()) {
        ragdoll->release();
        return;
    }
    // Kept as the base for the tipping and put back by revive(); the ragdoll path returns earlier
    // and doesn't need it.
    bodyUpright_ = fallingBody()->transform().localRotation();
}

void PlayerHealth::update() {
    if (!down_) return;
    downFor_ += time().deltaTime;
    if (!object().getComponent<Ragdoll>()) {
        // Tip over backwards about the feet.
        const float k = fallSeconds > 0 ? smoothStep(0, 1, downFor_ / fallSeconds) : 1.0f;
        // Computed from the saved upright rotation rather than the current one, so the turn
        // doesn't compound: halfway through the fall, k is 0.5 and the body leans 45 degrees.
        fallingBody()->transform().setLocalRotation(bodyUpright_ * Quat::angleAxis(-90 * k, Vec3::right()));
    }
    // Negative durations count as zero. The defaults of 0.6 and 3 stand the player up after 3.6
    // seconds.
    if (downFor_ >= std::fmax(0.0f, fallSeconds) + std::fmax(0.0f, downSeconds)) revive();
}

Vec3 PlayerHealth::respawnPlace() const {
    if (!respawnTag.empty() && scene()) {
        Object* car = scene()->findByTag(respawnTag);
        // A tagged object that is the player or hangs beneath it is passed over, as its position
        // moves with the player.
        if (car && car != &object() && !car->isDescendantOf(object()))
            return car->transform().position() + respawnOffset;
    }
    if (Object* point = respawnPoint.get()) return point->transform().position();
    return firstPlace_;
}

void PlayerHealth::revive() {
    const Vec3 place = respawnPlace();
    // A call while the player is standing skips the pose, since no upright rotation was saved for
    // it, and only moves and heals.
    if (down_) {
        if (Ragdoll* ragdoll = object().getComponent<Ragdoll>())
            ragdoll->restore();
        else
            fallingBody()->transform().setLocalRotation(bodyUpright_);
    }
    object().transform().setPosition(place);
    health = maxHealth;
    down_ = false;
    downFor_ = 0;
}

void registerPlayerHealth(Registry& r) {
    r.add<PlayerHealth>("PlayerHealth")
        .field("maxHealth", &PlayerHealth::maxHealth)
        .field("health", &PlayerHealth::health)
        .field("fallSeconds", &PlayerHealth::fallSeconds)
        .field("downSeconds", &PlayerHealth::downSeconds)
        .field("respawnTag", &PlayerHealth::respawnTag)
        .field("respawnOffset", &PlayerHealth::respawnOffset)
        .field("respawnPoint", &PlayerHealth::respawnPoint)
        .field("body", &PlayerHealth::body)
        .op("takeDamage", &PlayerHealth::damage)
        .op("revive", &PlayerHealth::revive);
}

}  // namespace kits::shooter
