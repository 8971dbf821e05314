/*
 * Turns a trigger pull into one round: fire() checks that the gun is ready, spends a round, asks
 * trace() what the ray meets and passes a hit to deliver(), which applies damage and pushes loose
 * bodies. trace() looks past a character's capsule to the limbs inside, so a round can cross a
 * capsule and still miss the body. Two timers, cooldown_ and reloadLeft_, hold back firing, and
 * update() has to run for them to reach zero. Rounds pass from reserve to magazine in
 * finishReload(), reached from reload() at once or from update() when the time is up.
 */
#include "kits/shooter/Weapon.h"

#include <climits>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Particles.h"
#include "kits/shooter/LimbRaycast.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/ShooterService.h"
#include "kits/shooter/ZombieCharacter.h"

namespace kits::shooter {

using namespace engine;

namespace {

// The limb an object is, or lies under, up to (not past) `root`.
std::optional<Limb> limbOf(const Object& object, const Object* root) {
    // The nearest name that reads as a limb wins, starting with the object itself. With a null
    // `root` the climb goes on to the top of the hierarchy.
    for (const Object* o = &object; o && o != root; o = o->parent())
        if (auto limb = limbFromName(o->name())) return limb;
    return std::nullopt;
}

// Rounds that pass beside a body inside its capsule fly on; this bounds how many capsules
// one round may pass through.
constexpr int kMaxPassThrough = 4;

}  // namespace

float Weapon::multiplierFor(BodyPart part) const {
    switch (part) {
        case BodyPart::Head:
            return headMultiplier;
        case BodyPart::Torso:
            return torsoMultiplier;
        case BodyPart::Arm:
        case BodyPart::Leg:
            return limbMultiplier;
        case BodyPart::Other:
            break;
    }
    // Reached for Other, so a hit on something that is no body part deals the plain `damage`.
    return 1;
}

Object* Weapon::carrier() const {
    ShooterPlayer* player = object().getComponentInParent<ShooterPlayer>();
    return player ? &player->object() : nullptr;
}

void Weapon::aimRay(Vec3& origin, Vec3& direction) const {
    if (Object* a = aim.get()) {
        origin = a->transform().position();
        direction = a->transform().forward();
    } else if (ShooterPlayer* player = object().getComponentInParent<ShooterPlayer>()) {
        player->aimRay(origin, direction);
    } else {
        origin = object().transform().position();
        direction = object().transform().forward();
    }
    direction = normalize(direction);
}

bool Weapon::fire() {
    if (!isActiveAndEnabled() || reloading() || cooldown_ > 0) return false;
    if (magazine <= 0) {
        playClip(emptyClip);
        // With no reload time the magazine is full again on return, yet this pull still counts as
        // not fired; the next one fires.
        reload();
        return false;
    }
    --magazine;
    ++shotsFired_;
    // A rate of 8 gives a wait of 0.125 s. A zero, negative or non-finite rate gives no wait,
    // which also avoids a division by zero.
    cooldown_ = std::isfinite(fireRate) && fireRate > 0 ? 1.0f / fireRate : 0.0f;
    playClip(shotClip);

    Vec3 origin, direction;
    aimRay(origin, direction);
    // Cleared before the trace, so a miss leaves a record with `hit` false rather than the
    // previous round's result.
    lastShot_ = {};
    // aimRay() normalizes, so a usable direction has length 1; the test turns away a degenerate
    // one, NaN included, since that comparison is false. The round is spent all the same.
    std::optional<HitInfo> hit = length(direction) > 0.5f ? trace(origin, direction) : std::nullopt;
    // What the shot looks like, where a window shows it: a flash at the muzzle, and dust off
    // a wall or a burst off a zombie where it lands.
    if (auto* fx = runtime() ? runtime()->service<ParticleSystem>() : nullptr) {
        const Transform& t = object().transform();
        const Object* tip = muzzle.get();
        fx->emit("muzzle-flash", tip ? tip->transform().position() : t.position() + t.forward() * 0.6f, {}, 2);
        if (hit) fx->emit(hit->zombie ? "hit-burst" : "impact", hit->point, hit->normal * 1.5f, hit->zombie ? 16 : 8);
    }
    if (!hit) return true;
    // Recorded before deliver(), so a hit hook that reads lastShot() sees this round. The damage
    // kept here is the base figure, with the multiplier beside it.
    lastShot_ = {true, hit->object, hit->part, hit->multiplier, hit->damage, hit->point};
    deliver(*hit);
    return true;
}

std::optional<HitInfo> Weapon::trace(Vec3 origin, Vec3 direction) {
    PhysicsSystem* physics = PhysicsSystem::find(scene());
    if (!physics || !std::isfinite(range) || range <= 0) return std::nullopt;
    physics->flush();
    // Limbs left dormant along the round's way are woken where they stand.
    physics->wakeAlong(origin, direction, range);
    Object* shooter = carrier();
    QueryFilter filter;
    filter.mask = PhysicsGroup::Solid;
    // The carrier's own capsule and limbs never stop its rounds.
    filter.ignoreOwner = shooter ? PhysicsSystem::ownerOf(*shooter) : 0;

    Vec3 from = origin;
    float travelled = 0;
    // Each pass either returns or steps beyond one capsule. `travelled` keeps the range measured
    // from the muzzle end: with range 150, a capsule met at 10 m and `across` 0.7, the next ray
    // starts at 10.7 m with 139.3 m left. A round still passing through after the last pass counts
    // as a miss.
    for (int pass = 0; pass < kMaxPassThrough; ++pass) {
        std::optional<QueryHit> q = physics->world().raycast(from, direction, range - travelled, filter);
        if (!q) return std::nullopt;
        Collider* collider = Collider::fromUser(q->collider);
        if (!collider) return std::nullopt;

        HitInfo hit;
        hit.weapon = this;
        hit.shooter = shooter;
        hit.collider = collider;
        hit.object = &collider->object();
        hit.zombie = collider->object().getComponentInParent<ZombieCharacter>();
        hit.point = q->point;
        hit.normal = q->normal;
        hit.distance = travelled + q->distance;

        if (auto* capsule = dynamic_cast<CharacterController*>(collider)) {
            // A character's capsule wraps its whole body: find the limb the round meets inside.
            LimbObjects limbs = findLimbs(collider->object());
            bool humanoid = false;
            for (Object* l : limbs) humanoid = humanoid || l;
            // A character without a single named limb is struck on the capsule itself, keeping the
            // ray's own point and normal.
            if (humanoid) {
                // The capsule's full width plus 0.1 m of margin: a radius of 0.3 gives 0.7 m
                // searched beyond the point of entry.
                const float across = 2 * capsule->radius() + 0.1f;
                std::optional<LimbRayHit> limb = raycastLimbs(limbs, from, direction, q->distance + across);
                if (!limb) {
                    // Between the legs or past the shoulder: on beyond this capsule.
                    const float step = q->distance + across;
                    from = from + direction * step;
                    travelled += step;
                    // `ignore` holds one body, so each capsule passed replaces the one before it,
                    // which the new start already lies beyond.
                    if (CharacterMotor* motor = capsule->motor()) filter.ignore = &motor->body();
                    continue;
                }
                hit.limb = limb->limb;
                hit.point = limb->point;
                // The limb test supplies a point and a distance; the reversed ray stands in as the
                // normal, so the burst sprays back towards the shooter.
                hit.normal = -direction;
                hit.distance = travelled + limb->distance;
            }
        } else {
            hit.rigidbody = collider->attachedRigidbody();
            // The climb stops at the zombie's parent, so the zombie's own object is still checked
            // but nothing above it.
            hit.limb = limbOf(collider->object(), hit.zombie ? hit.zombie->object().parent() : nullptr);
        }
        hit.part = bodyPartOf(hit.limb);
        hit.damage = damage;
        hit.multiplier = multiplierFor(hit.part);
        return hit;
    }
    return std::nullopt;
}

void Weapon::deliver(HitInfo& hit) {
    ShooterService* service = ShooterService::find(scene());
    if (service && service->hitHook()) {
        // The hook takes over damage completely and is also called for zombies already dying,
        // which the kit's own branch skips.
        service->hitHook()(hit);
    } else if (hit.zombie && !hit.zombie->isDying()) {
        hit.zombie->takeDamage(hit.totalDamage());
    }
    // A body already under physics (a fallen zombie) is knocked by the round.
    if (Rigidbody* rb = hit.rigidbody; rb && !rb->isKinematic() && std::isfinite(impactImpulse)) {
        Vec3 from, direction;
        aimRay(from, direction);
        // An impulse changes speed by impulse over mass: 15 N·s gives a 5 kg body 3 m/s.
        rb->addImpulse(direction * impactImpulse);
    }
}

void Weapon::reload() {
    if (reloading() || magazine >= magazineSize || reserve <= 0) return;
    // Written as a negated test so that NaN also finishes at once, instead of becoming a timer
    // that never counts as running.
    if (!(reloadTime > 0)) return finishReload();
    reloadLeft_ = reloadTime;
}

void Weapon::finishReload() {
    reloadLeft_ = 0;
    // With size 30, 12 loaded and 10 in reserve, room is 18 and 10 move, leaving 22 and 0. The
    // counts are read now, not when the reload began, as they may have changed meanwhile.
    const int room = magazineSize - magazine;
    const int moved = room < reserve ? room : reserve;
    if (moved <= 0) return;
    magazine += moved;
    reserve -= moved;
}

void Weapon::addRounds(int rounds) {
    if (rounds <= 0) return;
    // Compares by subtraction because adding first could overflow; `rounds` is positive here, so
    // INT_MAX - rounds cannot.
    reserve = reserve > INT_MAX - rounds ? INT_MAX : reserve + rounds;
}

void Weapon::update() {
    const float dt = time().deltaTime;
    // Time left over is dropped at zero, not credited to the next round. At 60 updates a second a
    // wait of 0.125 s ends on the eighth.
    if (cooldown_ > 0) cooldown_ = std::fmax(0.0f, cooldown_ - dt);
    if (reloadLeft_ > 0) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0) finishReload();
    }
}

void Weapon::playClip(const std::string& clip) {
    if (clip.empty()) return;
    if (AudioSource* source = object().getComponent<AudioSource>()) source->playOneShot(clip);
}

void registerWeapon(Registry& r) {
    r.add<Weapon>("Weapon")
        .field("fireRate", &Weapon::fireRate)
        .field("automatic", &Weapon::automatic)
        .field("damage", &Weapon::damage)
        .field("magazineSize", &Weapon::magazineSize)
        .field("magazine", &Weapon::magazine)
        .field("reserve", &Weapon::reserve)
        .field("reloadTime", &Weapon::reloadTime)
        .field("range", &Weapon::range)
        .field("headMultiplier", &Weapon::headMultiplier)
        .field("torsoMultiplier", &Weapon::torsoMultiplier)
        .field("limbMultiplier", &Weapon::limbMultiplier)
        .field("impactImpulse", &Weapon::impactImpulse)
        .field("aim", &Weapon::aim)
        .field("muzzle", &Weapon::muzzle)
        .field("shotClip", &Weapon::shotClip)
        .field("emptyClip", &Weapon::emptyClip)
        .op("fire", &Weapon::pullTrigger)
        .op("reload", &Weapon::reload)
        .op("addRounds", &Weapon::addRounds)
        .validate([](const Json& j, FieldCheck& c) {
            const std::string at = c.pointer;
            // Checks one number if the data gives it; an absent or non-numeric value is left alone
            // here. The pointer is extended to name the field at fault, then put back so the next
            // check starts from the component again.
            auto check = [&](const char* name, bool positive) {
                auto it = j.find(name);
                if (it == j.end() || !it->is_number()) return;
                const double v = it->get<double>();
                if (positive ? v > 0 : v >= 0) return;
                c.pointer = at + "/" + name;
                c.fail(positive ? "must be above 0" : "must not be negative");
                c.pointer = at;
            };
            check("fireRate", true);
            check("magazineSize", true);
            for (const char* name : {"damage", "magazine", "reserve", "reloadTime", "range", "headMultiplier",
                                     "torsoMultiplier", "limbMultiplier", "impactImpulse"})
                check(name, false);
        });
}

}  // namespace kits::shooter
