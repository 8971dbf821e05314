// The humanoid that animators and ragdolls work on: eleven limb objects found by name under
// a character's object, nested as a skeleton, each with its origin at the joint it turns
// about and its collider reaching away from it.
//
//   Hips ─┬─ Spine ─┬─ Head
//         │         ├─ UpperArmL ── LowerArmL
//         │         └─ UpperArmR ── LowerArmR
//         ├─ UpperLegL ── LowerLegL
//         └─ UpperLegR ── LowerLegR
//
// The standard layout (buildHumanoid, and templates written to match it) stands 1.83 m tall
// with its feet on the character's origin, facing +Z, arms hanging. Rest places, local to
// the parent limb (Hips local to the character), metres:
//
//   limb        place              collider (capsule radius / full height, centre)   kg
//   Hips        (0, 0.95, 0)       0.15 / 0.50 at (0, 0, 0)                          13
//   Spine       (0, 0.15, 0)       0.15 / 0.58 at (0, 0.24, 0)                       20
//   Head        (0, 0.48, 0)       0.10 / 0.25 at (0, 0.12, 0)                        5
//   UpperLegL/R (∓0.12, -0.03, 0)  0.07 / 0.59 at (0, -0.225, 0)                      8
//   LowerLegL/R (0, -0.45, 0)      0.05 / 0.47 at (0, -0.21, 0)                       4
//   UpperArmL/R (∓0.22, 0.42, 0)   0.05 / 0.43 at (0, -0.15, 0)                     2.5
//   LowerArmL/R (0, -0.30, 0)      0.04 / 0.33 at (0, -0.13, 0)                     1.5
//
// (L is at -X, R at +X.) With `torsoBoxes` the Hips and Spine get box colliders of the
// capsules' outer size instead.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Object;

enum class Limb {
    Hips,
    Spine,
    Head,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
};
constexpr size_t kLimbCount = 11;

// The limb's object name ("UpperLegL").
std::string_view limbName(Limb limb);
std::optional<Limb> limbFromName(std::string_view name);
// The limb it hangs from; Hips has none (its parent is the character).
std::optional<Limb> limbParent(Limb limb);

// One limb of the standard layout (see the table above).
struct LimbLayout {
    Vec3 place;    // rest position local to the parent limb, metres
    float radius;  // collider capsule radius, metres
    float height;  // collider capsule full height (caps included), metres
    Vec3 centre;   // collider centre in the limb's frame, metres
    float mass;    // kilograms
};
const LimbLayout& standardLayout(Limb limb);

// The limb objects under a character, by Limb; null where a name is missing. The first
// object of each name in depth-first order, inactive ones included.
using LimbObjects = std::array<Object*, kLimbCount>;
LimbObjects findLimbs(Object& character);

struct HumanoidOptions {
    // Give each limb a kinematic Rigidbody and a collider from the layout.
    bool physics = true;
    // Boxes instead of capsules for Hips and Spine.
    bool torsoBoxes = false;
    // Continuous collision detection on the limb bodies (limbs hit by a car).
    bool continuous = true;
};

// Builds the standard humanoid's limb objects under `character` (which needs a scene).
// Returns the limbs, or the ones that already existed when some were there.
LimbObjects buildHumanoid(Object& character, const HumanoidOptions& options = {});

}  // namespace engine
