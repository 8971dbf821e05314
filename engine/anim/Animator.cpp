/*
 * Poses the limbs from a clip clock, as rest rotation times the clip's angles, mixed with a
 * captured pose while a fade runs. The rest pose has to be recorded by rig() first; until then
 * snapshot() and apply() return at once. play() and activation start a fade by capturing the
 * current pose, update() advances the clocks, and apply() ends the fade by zeroing fadeLength_,
 * which is also what lets the stride skip frames again.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// Normalised linear blend of rotations along the shorter way; close enough to a slerp for
// the small steps of a crossfade.
Quat nlerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so a negative dot product flips b; without that the blend
    // would go the long way round.
    float s = d < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t};
    return q.normalized();
}

}  // namespace

void Animator::setSpeed(float rate) { speed_ = std::isfinite(rate) && rate > 0 ? rate : 0.0f; }

void Animator::play(Clip clip) {
    if (clip == clip_ && clip != Clip::GetUp) return;
    clip_ = clip;
    time_ = 0;
    // Before the limbs are found this captures nothing and leaves fadeLength_ as it was, so a clip
    // chosen ahead of the first update starts without a blend.
    snapshot(clip == Clip::GetUp ? clipLength(Clip::GetUp) : crossfade);
}

void Animator::playNamed(std::string name) {
    if (auto clip = clipFromName(name)) play(*clip);
}

// One limb is enough to count as rigged. After that the search is not repeated, so limbs added
// later stay undriven.
bool Animator::rig() {
    if (rigged_) return true;
    LimbObjects found = findLimbs(object());
    for (size_t i = 0; i < kLimbCount; ++i) {
        limbs_[i] = found[i];
        if (found[i]) {
            rigged_ = true;
            restRotation_[i] = found[i]->transform().localRotation();
        }
    }
    if (Object* hips = found[static_cast<size_t>(Limb::Hips)]) restHips_ = hips->transform().localPosition();
    fromRotation_ = restRotation_;
    fromHips_ = restHips_;
    return rigged_;
}

void Animator::snapshot(float fadeSeconds) {
    if (!rigged_) return;
    for (size_t i = 0; i < kLimbCount; ++i)
        if (Object* o = limbs_[i].get()) fromRotation_[i] = o->transform().localRotation();
    if (Object* hips = limb(Limb::Hips)) fromHips_ = hips->transform().localPosition();
    fadeLength_ = std::isfinite(fadeSeconds) && fadeSeconds > 0 ? fadeSeconds : 0.0f;
    fadeTime_ = 0;
}

void Animator::onActivate() {
    Behaviour::onActivate();
    // Ease back from wherever the limbs were left while the animator was off.
    snapshot(crossfade);
}

void Animator::update() {
    if (!rig()) return;
    const float dt = time().deltaTime * speed_;
    time_ += dt;
    // The fade ignores speed_, so a blend still finishes when the playback rate is 0.
    fadeTime_ += time().deltaTime;
    if (clip_ == Clip::GetUp && time_ >= clipLength(Clip::GetUp)) {
        // Stood up: carry on breathing, from the standing pose with no blend.
        apply();
        clip_ = Clip::Idle;
        time_ = 0;
        fadeLength_ = 0;
    }
    // With a stride of 3 the counter reaches 1 and 2 on skipped frames and 3 on the posed one. It
    // does not advance during a fade, because the fadeLength_ test comes first.
    if (stride_ > 1 && fadeLength_ == 0 && ++sinceApplied_ < stride_) return;
    sinceApplied_ = 0;
    apply();
}

void Animator::apply() {
    if (!rigged_) return;
    const Pose pose = samplePose(clip_, time_);
    const float w = fadeLength_ > 0 ? smoothStep(0, 1, fadeTime_ / fadeLength_) : 1.0f;
    for (size_t i = 0; i < kLimbCount; ++i) {
        Object* o = limbs_[i].get();
        if (!o) continue;
        // The clip's turn is applied in the limb's rest frame, so zero angles give exactly the
        // rest rotation.
        Quat target = restRotation_[i] * Quat::fromEuler(pose.angles[i]);
        o->transform().setLocalRotation(w < 1 ? nlerp(fromRotation_[i], target, w) : target);
    }
    if (Object* hips = limb(Limb::Hips)) {
        Vec3 target = restHips_ + pose.hipsOffset;
        hips->transform().setLocalPosition(w < 1 ? lerp(fromHips_, target, w) : target);
    }
    if (w >= 1) fadeLength_ = 0;
}

void registerAnimator(Registry& r) {
    r.add<Animator>("Animator")
        .property("clip", &Animator::clipName, &Animator::playNamed)
        .property("speed", &Animator::speed, &Animator::setSpeed)
        .field("crossfade", &Animator::crossfade)
        .op("play", &Animator::playNamed)
        .validate([](const Json& j, FieldCheck& c) {
            // A missing or non-string clip is not reported here. The pointer is extended only for
            // the failure and then put back, so later checks report at their own place.
            auto it = j.find("clip");
            if (it == j.end() || !it->is_string() || clipFromName(it->get<std::string>())) return;
            const std::string at = c.pointer;
            c.pointer = at + "/clip";
            c.fail("unknown clip \"" + it->get<std::string>() + "\" (idle, walk, run, attack or getup)");
            c.pointer = at;
        });
}

}  // namespace engine
