// Weapon: a gun carried by the walking player (console "Weapon"). fire() sends a round along
// the carrier's aim as a ray that strikes the first solid collider; the hit goes to the
// scene's hit hook (ShooterService), or, with none installed, lowers the struck zombie's own
// health. The damage is `damage` times the multiplier for the body part struck.
//
// Rounds: `magazine` are loaded (up to `magazineSize`), `reserve` are carried. Firing an
// empty magazine starts a reload when rounds are in reserve; a reload takes `reloadTime`
// seconds of game time and moves what fits from the reserve into the magazine.
//
// Hooks: update() counts down the time to the next round and the reload.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "kits/shooter/HitInfo.h"

namespace engine {
class Registry;
}

namespace kits::shooter {

class ShooterPlayer;

// What the last round did, for tools and tests (holds no pointers that could go stale).
struct ShotRecord {
    bool hit = false;
    engine::Ref<engine::Object> object;
    BodyPart part = BodyPart::Other;
    float multiplier = 1;
    float damage = 0;
    engine::Vec3 point;
};

class Weapon : public engine::Behaviour {
public:
    // Rounds per second; while the trigger is held an automatic weapon fires at this rate.
    float fireRate = 8;
    bool automatic = true;
    // Damage of one round before the body-part multiplier.
    float damage = 25;
    int magazineSize = 30;
    int magazine = 30;
    int reserve = 90;
    // Seconds a reload takes.
    float reloadTime = 1.5f;
    // Metres a round carries.
    float range = 150;
    // Damage multipliers by body part struck.
    float headMultiplier = 4;
    float torsoMultiplier = 1;
    float limbMultiplier = 0.75f;
    // Newton-seconds given to a body moved by physics that a round strikes (a fallen ragdoll).
    float impactImpulse = 15;
    // The ray starts at this object and runs along its +Z; empty: the carrier's aim (the
    // ShooterPlayer above this object), else this object's own place and heading.
    engine::Ref<engine::Object> aim;
    // Where the flash shows: this object's place (the tip of the model's barrel); empty,
    // 0.6 m ahead of this object.
    engine::Ref<engine::Object> muzzle;
    // Clips played on this object's AudioSource, if it has one ("" plays nothing).
    std::string shotClip = "gunshot";
    std::string emptyClip;

    // Fires one round if loaded, not reloading and ready; true when it fired.
    bool fire();
    // The registry's "fire".
    void pullTrigger() { fire(); }
    // Starts a reload when the magazine has room and the reserve has rounds.
    void reload();
    // Adds to the reserve (non-positive counts are ignored; the reserve stops at INT_MAX).
    void addRounds(int rounds);
    bool reloading() const { return reloadLeft_ > 0; }
    // Share of the reload done, 0..1 (0 when not reloading).
    float reloadShare() const { return reloading() && reloadTime > 0 ? 1 - reloadLeft_ / reloadTime : 0; }
    float multiplierFor(BodyPart part) const;

    // Where a round would go now: origin and unit direction.
    void aimRay(engine::Vec3& origin, engine::Vec3& direction) const;
    const ShotRecord& lastShot() const { return lastShot_; }
    int shotsFired() const { return shotsFired_; }

    void update() override;

private:
    std::optional<HitInfo> trace(engine::Vec3 origin, engine::Vec3 direction);
    void deliver(HitInfo& hit);
    void finishReload();
    void playClip(const std::string& clip);
    engine::Object* carrier() const;

    float cooldown_ = 0;
    float reloadLeft_ = 0;
    int shotsFired_ = 0;
    ShotRecord lastShot_;
};

void registerWeapon(engine::Registry& registry);

}  // namespace kits::shooter
