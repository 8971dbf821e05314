// Animator: plays procedural clips (AnimClip.h) on the humanoid limbs under its object
// (Humanoid.h), turning each limb away from the rest rotation it had when the animator first
// found it and moving the hips up and down.
//
// Hooks: update() advances the clip by deltaTime × speed and poses the limbs. Becoming
// active (scene start, object shown, enabled again) blends from wherever the limbs are into
// the clip over `crossfade` seconds, so limbs left lying by a ragdoll ease back. Disabled,
// it touches nothing: the limbs stay where they are, to physics or to whoever moves them.
// Limbs are looked up on the first update that finds any, so they may be built after it.
#pragma once

#include <array>
#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/anim/Humanoid.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class Registry;

class Animator : public Behaviour {
public:
    // Playback rate: 1 plays the clips at their own pace; negative or non-finite reads as 0.
    float speed() const { return speed_; }
    void setSpeed(float rate);
    // Seconds to blend into a newly played clip (GetUp always blends over its whole length).
    float crossfade = 0.2f;

    // Starts `clip` (a no-op when it is already playing, except GetUp, which restarts).
    // When GetUp has played through, the animator goes on with Idle.
    void play(Clip clip);
    // By name ("walk"); unknown names are ignored. The registry's "play" and "clip".
    void playNamed(std::string name);
    Clip clip() const { return clip_; }
    std::string clipName() const { return std::string(engine::clipName(clip_)); }
    // Seconds into the current clip, not wrapped.
    float clipTime() const { return time_; }

    // The limb objects driven, null where missing (empty before the first update).
    Object* limb(Limb l) const { return limbs_[static_cast<size_t>(l)].get(); }
    bool rigged() const { return rigged_; }
    // Poses the limbs now for the current time (update does this every frame).
    void apply();
    // Poses the limbs only every `frames` frames (at least 1, the default), for a character
    // far from the view. The clip's time runs on every frame, and blends are posed every frame.
    void setStride(int frames) { stride_ = frames > 1 ? frames : 1; }
    int stride() const { return stride_; }

    void update() override;

protected:
    void onActivate() override;

private:
    bool rig();
    void snapshot(float fadeSeconds);

    Clip clip_ = Clip::Idle;
    float speed_ = 1.0f;
    float time_ = 0;
    bool rigged_ = false;
    std::array<Ref<Object>, kLimbCount> limbs_{};
    std::array<Quat, kLimbCount> restRotation_{};
    Vec3 restHips_;
    // Pose held when a blend began, and the blend's progress.
    std::array<Quat, kLimbCount> fromRotation_{};
    Vec3 fromHips_;
    float fadeLength_ = 0;
    float fadeTime_ = 0;
    int stride_ = 1;
    int sinceApplied_ = 0;
};

void registerAnimator(Registry& registry);

}  // namespace engine
