/*
 * Runs a zombie as a state machine: update() gathers what it knows of the player, hands that to
 * the ZombieStates function for the current state, then moves and animates the body. Movement goes
 * one of two ways, chosen afresh in update(): a NavAgent follows a path, or walkDirect() drives
 * the controller straight at goal_. States ask for motion through goTo() and stop(), which serve
 * both ways. With an agent in charge, lateUpdate() brings the physics capsule along. Dying ends
 * this: update() and lateUpdate() return at once and takeDamage() ignores further hits.
 */
#include "kits/shooter/ZombieCharacter.h"

#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSceneService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsSystem.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterService.h"
#include "kits/shooter/ZombieStates.h"

namespace kits::shooter {

using namespace engine;

namespace {

// Where on the target the zombie looks for it, above its origin.
constexpr float kTargetChest = 1.0f;
// Close enough to a point walked to straight, metres.
constexpr float kDirectArrive = 0.3f;

// Height is left out, so a player on a step or ledge is as near as the ground distance says.
float planarDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Frames between poses of a zombie's limbs, by its distance in metres from the main camera:
// far off, nobody sees the difference. Every frame when there is no camera to go by.
int poseStride(const Object* camera, Vec3 at) {
    if (!camera) return 1;
    const float d = distance(camera->transform().position(), at);
    // A zombie 30 m away is posed every frame, one at 60 m every second frame and one at 100 m
    // every fourth.
    return d < 40 ? 1 : d < 80 ? 2 : 4;
}

// Searches upwards too, so the tagged target may be a child of the object that carries the health.
PlayerHealth* healthOf(Object& target) { return target.getComponentInParent<PlayerHealth>(); }

}  // namespace

const char* zombieStateName(ZombieState state) {
    switch (state) {
        case ZombieState::Idle:
            return "idle";
        case ZombieState::Wander:
            return "wander";
        case ZombieState::Chase:
            return "chase";
        case ZombieState::Attack:
            return "attack";
        case ZombieState::Dying:
            break;
    }
    // Dying shares this return with any value outside the enum, so the result is never null.
    return "dying";
}

NavAgent* ZombieCharacter::agent() const {
    // start() fills the cached reference; the look-up serves callers that come before it, or after
    // the cached component is gone. The three accessors below work the same way.
    NavAgent* a = agent_.get();
    return a ? a : object().getComponent<NavAgent>();
}

CharacterController* ZombieCharacter::controller() const {
    CharacterController* c = controller_.get();
    return c ? c : object().getComponent<CharacterController>();
}

Animator* ZombieCharacter::animator() const {
    Animator* a = animator_.get();
    return a ? a : object().getComponent<Animator>();
}

Ragdoll* ZombieCharacter::ragdoll() const {
    Ragdoll* r = ragdoll_.get();
    return r ? r : object().getComponent<Ragdoll>();
}

void ZombieCharacter::start() {
    agent_ = object().getComponent<NavAgent>();
    controller_ = object().getComponent<CharacterController>();
    animator_ = object().getComponent<Animator>();
    ragdoll_ = object().getComponent<Ragdoll>();
    home_ = object().transform().position();
    // Spread the zombies' sight checks over the interval.
    sightTimer_ = runtime()->randomRange(0, std::fmax(sightInterval, 0.0f));
    // A zombie killed before start() ran stays dying; entering Idle would bring it back.
    if (state_ != ZombieState::Dying) enter(ZombieState::Idle);
}

void ZombieCharacter::assignState(std::string name) {
    // Any other name is ignored, so a state set from outside can kill but not steer.
    if (name == "dying") die();
}

void ZombieCharacter::takeDamage(float amount) {
    // A non-finite amount would spoil `health` for good, and a negative one would heal.
    if (isDying() || !std::isfinite(amount) || amount <= 0) return;
    health -= amount;
    if (health <= 0) die();
}

void ZombieCharacter::die() {
    if (!isDying()) ZombieStates::enterDying(*this);
}

void ZombieCharacter::enter(ZombieState state) {
    // State and clock are set before the enter function runs, so that function sees the new state
    // and may itself change it. Dying has no work here because die() calls enterDying directly.
    state_ = state;
    stateTime_ = 0;
    switch (state) {
        case ZombieState::Idle:
            ZombieStates::enterIdle(*this);
            break;
        case ZombieState::Wander:
            ZombieStates::enterWander(*this);
            break;
        case ZombieState::Chase:
            ZombieStates::enterChase(*this);
            break;
        case ZombieState::Attack:
            ZombieStates::enterAttack(*this);
            break;
        case ZombieState::Dying:
            break;
    }
}

void ZombieCharacter::goTo(Vec3 point, float speed) {
    // The goal is stored in both modes; in direct mode walkDirect() reads it, otherwise the agent
    // is given it as well.
    hasGoal_ = true;
    goal_ = point;
    goalSpeed_ = speed;
    if (directMove_) return;
    if (NavAgent* agent = agent_.get()) {
        agent->setSpeed(speed);
        agent->setDestination(point);
    }
}

void ZombieCharacter::stop() {
    hasGoal_ = false;
    if (NavAgent* agent = agent_.get(); agent && agent->hasPath()) agent->resetPath();
}

bool ZombieCharacter::lookFor(Object& target) {
    const Vec3 eye = object().transform().position() + Vec3{0, eyeHeight, 0};
    const Vec3 chest = target.transform().position() + Vec3{0, kTargetChest, 0};
    const float reach = distance(eye, chest);
    // Negated so that a NaN distance or range counts as out of sight.
    if (!(reach <= sightRange)) return false;
    if (PlayerHealth* health = healthOf(target); health && health->isDown()) return false;
    PhysicsSystem* physics = PhysicsSystem::find(scene());
    // With no physics nothing can block the view, and at almost no distance the ray would have no
    // direction.
    if (!physics || reach < 1e-3f) return true;
    // Only the static world (buildings, walls) blocks the view.
    return !physics->raycast(eye, chest - eye, reach, PhysicsGroup::Static);
}

void ZombieCharacter::face(Vec3 point) {
    Transform& t = object().transform();
    const Vec3 to = point - t.position();
    // A point straight above, below or at the zombie gives no heading, so the present one is kept.
    if (std::hypot(to.x, to.z) < 1e-3f) return;
    // Taking x before z makes 0 degrees face +Z and 90 face +X; an offset of (1, 0, 1) gives 45.
    // Pitch and roll are set to zero, which keeps the zombie upright.
    t.setRotation(Quat::fromEuler({0, std::atan2(to.x, to.z) * kRadToDeg, 0}));
}

void ZombieCharacter::update() {
    if (isDying()) return;
    CharacterController* cc = controller_.get();
    if (cc && !cc->isActiveAndEnabled()) {
        // Knocked down by someone else: lie still until the controller is back.
        if (!knockedDown_) {
            // The flag makes the halt run once per knock-down and tells the first update after
            // recovery to start again from Idle.
            knockedDown_ = true;
            stop();
            // Stop dead rather than coast to a halt (a warp leaves the agent at rest).
            if (NavAgent* agent = agent_.get(); agent && agent->isOnNavMesh())
                agent->warp(object().transform().position());
        }
        return;
    }
    if (knockedDown_) {
        knockedDown_ = false;
        enter(ZombieState::Idle);
    }
    // Settled before the state functions run, because goTo() reads it to decide whether the agent
    // gets the destination.
    directMove_ = !agent_ || !scene()->service<NavSceneService>();

    const float dt = time().deltaTime;
    stateTime_ += dt;
    Object* target = ShooterService::of(*scene()).player(*scene(), time().frameCount, targetTag);
    sightTimer_ -= dt;
    if (sightTimer_ <= 0) {
        // Adding the interval keeps the overshoot: at -0.01 with an interval of 0.25 the next
        // check is 0.24 s off. The floor of zero stops a long frame from building up a debt of
        // checks.
        sightTimer_ = std::fmax(sightTimer_ + sightInterval, 0.0f);
        seen_ = target && lookFor(*target);
        if (seen_) lastSeenTime_ = time().time;
    }
    if (!target) seen_ = false;
    // While `seen_` holds, this follows the player every update, not just at sight checks. The
    // line above clears `seen_` without a target, so the pointer is valid here.
    if (seen_) lastSeen_ = target->transform().position();
    const Vec3 me = object().transform().position();
    // Without a target the reach is infinite, so a test for being within some finite range fails
    // by itself.
    const ZombieSenses senses{
        dt, target,
        target ? planarDistance(me, target->transform().position()) : std::numeric_limits<float>::infinity()};
    switch (state_) {
        case ZombieState::Idle:
            ZombieStates::updateIdle(*this, senses);
            break;
        case ZombieState::Wander:
            ZombieStates::updateWander(*this, senses);
            break;
        case ZombieState::Chase:
            ZombieStates::updateChase(*this, senses);
            break;
        case ZombieState::Attack:
            ZombieStates::updateAttack(*this, senses);
            break;
        case ZombieState::Dying:
            return;
    }
    // Comes after the state functions, so a goal set in this update is already walked in it, and
    // before animate(), which reads the resulting velocity.
    if (directMove_) walkDirect(dt);
    animate();
}

void ZombieCharacter::walkDirect(float dt) {
    CharacterController* cc = controller_.get();
    if (!cc) return;
    Vec3 velocity;
    if (hasGoal_) {
        const Vec3 me = object().transform().position();
        Vec3 to{goal_.x - me.x, 0, goal_.z - me.z};
        const float left = length(to);
        if (left < kDirectArrive) {
            hasGoal_ = false;
        } else {
            // Speed is capped at what covers the remaining distance in one step, so the zombie
            // does not overshoot: 0.5 m left and a 0.1 s step allow 5 m/s at most. Dividing by
            // `left` makes `to` a unit vector, and the arrival test has already ruled out zero.
            velocity = to * (std::fmin(goalSpeed_, left / std::fmax(dt, 1e-4f)) / left);
            face(goal_);
        }
    }
    // Also when standing: gravity keeps it on the ground.
    cc->move(velocity, dt);
}

void ZombieCharacter::animate() {
    Animator* animator = animator_.get();
    if (!animator || !animator->isActiveAndEnabled()) return;
    Vec3 v;
    // The velocity comes from whichever part moves the body in this mode.
    if (directMove_) {
        if (CharacterController* cc = controller_.get()) v = cc->velocity();
    } else if (NavAgent* agent = agent_.get()) {
        v = agent->velocity();
    }
    const float speed = std::hypot(v.x, v.z);
    Scene& scene = *this->scene();
    animator->setStride(
        poseStride(ShooterService::of(scene).mainCamera(scene, time().frameCount), object().transform().position()));
    switch (state_) {
        case ZombieState::Idle:
            animator->play(Clip::Idle);
            animator->setSpeed(1);
            break;
        case ZombieState::Wander:
            animator->play(speed > 0.1f ? Clip::Walk : Clip::Idle);
            // Playback follows ground speed so the feet keep pace: with walkSpeed 1, moving at 0.5
            // m/s plays at half speed. The clamp keeps it between 0.3 and 1.6, and at 0.1 m/s or
            // less the idle clip plays instead.
            animator->setSpeed(speed > 0.1f ? clamp(speed / std::fmax(walkSpeed, 0.1f), 0.3f, 1.6f) : 1);
            break;
        case ZombieState::Chase:
            animator->play(speed > 0.1f ? Clip::Run : Clip::Idle);
            animator->setSpeed(speed > 0.1f ? clamp(speed / std::fmax(runSpeed, 0.1f), 0.3f, 1.6f) : 1);
            break;
        case ZombieState::Attack:
            animator->play(Clip::Attack);
            animator->setSpeed(1);
            break;
        case ZombieState::Dying:
            break;
    }
}

void ZombieCharacter::lateUpdate() {
    if (isDying() || directMove_) return;
    // The agent moved the object after the updates: bring the capsule along, so cars and
    // rounds meet the zombie where it is.
    CharacterController* cc = controller_.get();
    CharacterMotor* motor = cc && cc->isActiveAndEnabled() ? cc->motor() : nullptr;
    if (!motor) return;
    const Transform& t = object().transform();
    Vec3 position;
    Quat rotation;
    t.worldPose(position, rotation);
    const Vec3 s = t.lossyScale();
    // The offset is scaled by absolute values, so a mirrored object does not flip its capsule to
    // the other side, and then turned with the object.
    const Vec3 centre = position + rotation * scale(cc->center(), {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // Differences up to 1 cm are left alone, which spares a standing zombie a teleport each frame.
    if (distance(motor->position(), centre) > 0.01f) motor->teleport(centre);
}

void registerZombieCharacter(Registry& r) {
    auto b = r.add<ZombieCharacter>("ZombieCharacter");
    addZombieCharacterMembers(b);
}

}  // namespace kits::shooter
