/*
 * Turns the object's movement between frames into an eased ground speed, then picks the animation
 * clip and playback rate from it. update() measures first and poses second, so the speed keeps
 * following even without an Animator. lateUpdate() separately points the aim pivot along the
 * player's aim.
 */
#include "kits/shooter/PlayerFigure.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/CharacterController.h"
#include "kits/shooter/ShooterPlayer.h"

namespace kits::shooter {

using namespace engine;

namespace {

// Playback rates kept to where a stride still reads as one.
constexpr float kSlowestStride = 0.5f;
constexpr float kFastestStride = 1.6f;

// The floor of 0.1 avoids dividing by zero. Walking at 2.4 with a clip speed of 1.6 plays at 1.5;
// at 2.9 the ratio 1.81 is held to 1.6.
float strideRate(float speed, float clipSpeed) {
    return clamp(speed / std::fmax(clipSpeed, 0.1f), kSlowestStride, kFastestStride);
}

}  // namespace

PlayerFigure::Gait PlayerFigure::gaitFor(float metresPerSecond) const {
    const float v = std::isfinite(metresPerSecond) ? metresPerSecond : 0.0f;
    if (v < stillBelow) return {Clip::Idle, 1};
    if (v < runFrom) return {Clip::Walk, strideRate(v, walkClipSpeed)};
    return {Clip::Run, strideRate(v, runClipSpeed)};
}

// Forgets the earlier measurement, so the first frame after activation doesn't count the distance
// from a stale position as travel.
void PlayerFigure::onActivate() {
    Behaviour::onActivate();
    measured_ = false;
    speed_ = 0;
}

void PlayerFigure::update() {
    const float dt = time().deltaTime;
    const Vec3 here = object().transform().position();
    float travelled = 0;
    if (measured_ && dt > 0) {
        const Vec3 step{here.x - last_.x, 0, here.z - last_.z};
        const float d = length(step);
        travelled = std::isfinite(d) && d <= teleportBeyond ? d / dt : 0.0f;
    }
    // Stored even after a jump or a zero-length frame, so the next step is measured from the new
    // place.
    last_ = here;
    measured_ = true;
    ShooterPlayer* player = object().getComponent<ShooterPlayer>();
    if (player && !player->canAct()) travelled = 0;
    if (dt > 0) {
        // Exponential easing makes the result independent of frame rate: with an easing of 0.1, a
        // frame of 0.016 closes about 15% of the gap. Zero or negative easing follows at once.
        const float follow = speedEasing > 0 ? 1 - std::exp(-dt / speedEasing) : 1.0f;
        speed_ += (travelled - speed_) * follow;
    }

    Animator* animator = object().getComponent<Animator>();
    if (!animator) return;
    // Seated in a car the figure is hidden: nothing to pose until the player gets out.
    CharacterController* cc = object().getComponent<CharacterController>();
    // Set every frame in both directions, so the Animator comes back on when the controller does;
    // with no controller it stays on.
    animator->setEnabled(!cc || cc->enabled());
    if (!animator->isActiveAndEnabled()) return;
    const Gait gait = gaitFor(speed_);
    animator->play(gait.clip);
    animator->setSpeed(gait.rate);
}

void PlayerFigure::lateUpdate() {
    // The whole rotation is written from heading and pitch, so no error builds up over frames.
    Object* pivot = aimPivot.get();
    ShooterPlayer* player = object().getComponent<ShooterPlayer>();
    if (!pivot || !player || !player->canAct()) return;  // fallen, the arms go down with the body
    // Up is a negative turn about +X.
    pivot->transform().setRotation(Quat::fromEuler({-player->aimPitch(), player->heading(), 0}));
}

void registerPlayerFigure(Registry& r) {
    r.add<PlayerFigure>("PlayerFigure")
        .field("walkClipSpeed", &PlayerFigure::walkClipSpeed)
        .field("runClipSpeed", &PlayerFigure::runClipSpeed)
        .field("stillBelow", &PlayerFigure::stillBelow)
        .field("runFrom", &PlayerFigure::runFrom)
        .field("speedEasing", &PlayerFigure::speedEasing)
        .field("teleportBeyond", &PlayerFigure::teleportBeyond)
        .field("aimPivot", &PlayerFigure::aimPivot);
}

}  // namespace kits::shooter
