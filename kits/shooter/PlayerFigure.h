// PlayerFigure: keeps the walking player's jointed figure in step with it, on the object
// that carries the ShooterPlayer and an Animator.
//   - The Animator's clip follows how fast the player really goes over the ground (its
//     origin's horizontal travel, eased over `speedEasing` seconds), not what the keys ask,
//     so a player pressed against a wall stands still: idle below `stillBelow`, the walk up
//     to `runFrom`, the run above it, each paced to the speed its stride covers.
//   - In lateUpdate, after the Animator has posed the spine, `aimPivot` (the arms holding a
//     gun, and the gun) is turned to the ShooterPlayer's heading and aim pitch, so the gun
//     points along the aim however the body sways.
// A jump of more than `teleportBeyond` metres in one frame (out of a car, back on the feet
// after a fall) counts as no movement. While the player cannot act it idles, and while its
// CharacterController is off (seated in a car, the figure hidden) the Animator is switched off.
#pragma once

#include "engine/anim/AnimClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Registry;
}

namespace kits::shooter {

class PlayerFigure : public engine::Behaviour {
public:
    // Metres per second each stride covers at the clip's own pace.
    float walkClipSpeed = 1.6f;
    float runClipSpeed = 4.5f;
    // Metres per second below which the figure stands, and from which it runs.
    float stillBelow = 0.3f;
    float runFrom = 3.0f;
    // Seconds over which the measured speed follows the travel.
    float speedEasing = 0.1f;
    float teleportBeyond = 2.0f;
    // Turned each frame to the aim (empty: nothing is).
    engine::Ref<engine::Object> aimPivot;

    struct Gait {
        engine::Clip clip;
        float rate;  // the Animator's playback speed
    };
    // The clip and pace for going `metresPerSecond` over the ground.
    Gait gaitFor(float metresPerSecond) const;
    // The eased ground speed, metres per second.
    float groundSpeed() const { return speed_; }

    void update() override;
    void lateUpdate() override;

protected:
    void onActivate() override;

private:
    float speed_ = 0;
    engine::Vec3 last_;
    bool measured_ = false;
};

void registerPlayerFigure(engine::Registry& registry);

}  // namespace kits::shooter
