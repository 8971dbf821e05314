// FollowCamera: a chase camera. Each frame (lateUpdate, after every behaviour has moved its
// object) it places its own object behind and above the target and looks at it.
//
// The target is the first live object carrying the first tag of `targetTags` that has one
// (in this game, its car, then its walker), looked up afresh every frame, so the view passes
// from the car to the walker and back as they are shown and hidden. The tags are the game's:
// each camera starts with those it handed in (setDefaultTargetTags). With no target the
// camera stays where it is.
//
// Only the target's heading counts (its forward flattened onto the ground), so a car that
// rolls or flips does not turn the view over. The camera's heading and height follow the
// target's with exponential smoothing: each second the remaining gap shrinks to
// exp(-damping) of itself; damping <= 0 follows rigidly. The first frame with a target, and
// the first after snap(), jump straight to the place.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Registry;

class FollowCamera : public Behaviour {
public:
    std::vector<std::string> targetTags = defaultTargetTags();
    // Behind the target along the ground, metres.
    float distance = 6.5f;
    // Above the target, metres.
    float height = 2.6f;
    // The camera looks at a point this far ahead of the target, metres ...
    float lookAhead = 3;
    // ... and this high above it, metres.
    float lookHeight = 1;
    // Smoothing rate, 1/s (see above).
    float damping = 4;

    void lateUpdate() override;
    // The next frame places the camera without smoothing.
    void snap() { placed_ = false; }

    // The object followed this frame, or null.
    Object* target() const;

    // The tags a new camera follows: none until the game hands its own in, once, before its
    // scenes load.
    static void setDefaultTargetTags(std::vector<std::string> tags);
    static const std::vector<std::string>& defaultTargetTags();

private:
    bool placed_ = false;
    float yaw_ = 0;     // degrees about +Y; 0 looks along +Z
    float height_ = 0;  // world height of the camera
};

void registerFollowCamera(Registry& registry);

}  // namespace engine
