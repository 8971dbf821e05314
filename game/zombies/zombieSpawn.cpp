#include "game/zombies/zombieSpawn.h"

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/GameTags.h"
#include "game/platform/ShooterKit.h"
#include "game/zombies/CarShove.h"
#include "game/zombies/Zombie.h"

namespace game {

namespace {

// Least car speed that runs a zombie down, km/h (exactly 10 does).
constexpr float kRunOverKmh = 10.0f;
// Linear drag of a fallen zombie's bodies, per second.
constexpr float kFallenDrag = 0.02f;
// Horizontal distance from the car's centre beyond which a zombie cannot touch it, metres.
constexpr float kNearCar = 6.0f;
// Height above the feet at which the way beside the car is tested for walls, metres.
constexpr float kWaist = 0.9f;
// A zombie's mass when its ragdoll lists name no bodies, kilograms.
constexpr float kZombieMass = 70.0f;

}  // namespace

void zombieSpawn::start() {
    agent_ = ShooterKit::agent(object());
    controller_ = ShooterKit::controller(object());
    if (engine::NavAgent* agent = this->agent()) agent->setEnabled(false);
    for (auto& body : Allrigid)
        if (body) body->setIsKinematic(true);
}

engine::NavAgent* zombieSpawn::agent() const {
    engine::NavAgent* agent = agent_.get();
    return agent ? agent : ShooterKit::agent(object());
}

engine::CharacterController* zombieSpawn::controller() const {
    engine::CharacterController* controller = controller_.get();
    return controller ? controller : ShooterKit::controller(object());
}

void zombieSpawn::setLimbColliders(bool enabled) {
    for (auto& box : allbox)
        if (box) box->setEnabled(enabled);
    for (auto& capsule : allcps)
        if (capsule) capsule->setEnabled(enabled);
}

engine::Rigidbody* zombieSpawn::bodyOf(engine::Object& car) {
    if (carObject_.get() != &car || !carBody_) {
        carObject_ = &car;
        carBody_ = car.getComponent<engine::Rigidbody>();
    }
    return carBody_.get();
}

void zombieSpawn::fixedUpdate() {
    const ActiveVehicleNow car = vehicles().activeVehicle().now();
    approachKnown_ = static_cast<bool>(car);
    if (!approachKnown_) return;
    approachKmh_ = car.speedKmh;
    engine::Rigidbody* body = bodyOf(*car.object);
    engine::PhysicsBody* physics = body ? body->body() : nullptr;
    approachVelocity_ = body ? body->velocity() : engine::Vec3{};
    approachSpin_ = physics ? physics->angularVelocity() : engine::Vec3{};
    keepOffCar(*car.object, car.canControl);
}

void zombieSpawn::keepOffCar(const engine::Object& car, bool driven) {
    engine::CharacterController* controller = this->controller();
    if (!controller || !controller->enabled()) return;
    const engine::Vec3 feet = object().transform().position();
    const engine::Vec3 apart = feet - car.transform().position();
    // Far from the car nothing can touch it; most zombies stop here.
    if (apart.x * apart.x + apart.z * apart.z > kNearCar * kNearCar) return;
    const CarFootprint box = carFootprint(car);
    engine::Vec3 beside;
    const CarContact contact = placeBesideCar(feet, controller->radius(), car, box, beside);
    // A driven car coming on fast enough runs the zombie down instead (the step's contact).
    const bool pushed = contact == CarContact::Pressed && driven && approachKmh_ < kRunOverKmh;
    if (contact != CarContact::Riding && !pushed) return;
    // A wall on that side (the car along the arena's edge): the other side, then.
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::find(scene())) {
        const engine::Vec3 from{car.transform().position().x, beside.y + kWaist, car.transform().position().z};
        engine::Vec3 way = engine::Vec3{beside.x, from.y, beside.z} - from;
        const float reach = engine::length(way) + controller->radius();
        if (reach > 1e-3f && physics->raycast(from, way / engine::length(way), reach, engine::PhysicsGroup::Static))
            placeBesideCar(feet, controller->radius(), car, box, beside, /*farSide=*/true);
    }
    object().transform().setPosition(beside);
}

void zombieSpawn::update() {
    engine::CharacterController* controller = this->controller();
    const bool down = controller && !controller->enabled();
    if (const ActiveVehicleNow car = vehicles().activeVehicle().now()) {
        // An upright zombie's limbs keep what they were given until the rule changes; a
        // down one's are set afresh below every frame.
        const LimbRule rule = car.canControl ? LimbRule::Held : LimbRule::Loose;
        if (rule != limbRule_ || down) {
            if (rule == LimbRule::Loose) {
                setLimbColliders(false);
            } else {
                for (auto& body : Allrigid)
                    if (body) body->setIsKinematic(true);
                setLimbColliders(true);
            }
        }
        limbRule_ = down ? LimbRule::None : rule;
    }
    engine::NavAgent* agent = this->agent();
    // The agent is switched on, and off again at once if the zombie is down; only the state
    // at the end of the frame counts, so a down zombie's agent is simply left off (switching
    // it on would put it into the crowd for nothing).
    if (agent && !down) agent->setEnabled(true);
    if (!down) return;
    if (agent) agent->setEnabled(false);
    for (auto& body : Allrigid) {
        if (!body) continue;
        body->setIsKinematic(false);
        body->setDrag(kFallenDrag);
    }
}

void zombieSpawn::onCollisionEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kCar)) return;
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car) return;
    const float speed = approachKnown_ ? approachKmh_ : car.speedKmh();
    if (!(speed >= kRunOverKmh)) return;
    engine::CharacterController* controller = this->controller();
    if (!controller || !controller->enabled()) return;
    ++Zombie::ZombieCOUNT;
    if (engine::Animator* animator = ShooterKit::animator(object())) animator->setEnabled(false);
    controller->setEnabled(false);
    if (approachKnown_) ploughThrough(*car.object());
}

void zombieSpawn::ploughThrough(engine::Object& car) const {
    auto* body = car.getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) return;
    float zombieMass = 0;
    for (auto& limb : Allrigid)
        if (limb) zombieMass += limb->mass();
    if (zombieMass <= 0) zombieMass = kZombieMass;
    const float kept = body->mass() / (body->mass() + zombieMass);
    body->setVelocity(approachVelocity_ * kept);
    if (engine::PhysicsBody* physics = body->body()) physics->setAngularVelocity(approachSpin_);
}

void registerzombieSpawn(engine::Registry& r) {
    r.add<zombieSpawn>("zombieSpawn")
        .field("Allrigid", &zombieSpawn::Allrigid)
        .field("allbox", &zombieSpawn::allbox)
        .field("allcps", &zombieSpawn::allcps);
}

}  // namespace game
