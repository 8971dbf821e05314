// The procedural clips an Animator plays on a humanoid (see Humanoid.h): each clip is a
// function of time giving every limb a turn away from its rest rotation and the hips an
// offset from their rest place. Angles are Euler degrees in the limb's parent frame
// (applied Z, then X, then Y); about +X a positive angle swings a hanging limb backwards
// and tips the spine forwards.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/anim/Humanoid.h"
#include "engine/core/Math.h"

namespace engine {

enum class Clip {
    Idle,    // standing, breathing; loops every 3 s
    Walk,    // a walking stride; loops every 1 s
    Run,     // a running stride; loops every 0.66 s
    Attack,  // both arms raised and swung down at what is ahead; loops every 1 s
    GetUp,   // from whatever pose the limbs are in to standing, over 1.5 s; plays once
};

std::string_view clipName(Clip clip);  // "idle", "walk", "run", "attack", "getup"
std::optional<Clip> clipFromName(std::string_view name);

// Seconds of one cycle (or of the whole clip when it plays once).
float clipLength(Clip clip);
bool clipLoops(Clip clip);

struct Pose {
    std::array<Vec3, kLimbCount> angles{};
    Vec3 hipsOffset;
};

// The clip's pose `seconds` into it (wrapped for looping clips, held at the end otherwise).
Pose samplePose(Clip clip, float seconds);

}  // namespace engine
