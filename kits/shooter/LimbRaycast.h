// Which limb of a humanoid a ray meets first, worked out from the limbs' own collider shapes
// (capsules, boxes, spheres; enabled or not) or, for a limb without a collider, from the
// standard layout. A zombie that is up is hit on its character capsule, which wraps the
// whole body; this tells the head from the legs inside it.
#pragma once

#include <optional>

#include "engine/anim/Humanoid.h"
#include "engine/core/Math.h"

namespace kits::shooter {

struct LimbRayHit {
    engine::Limb limb = engine::Limb::Spine;
    // Metres along the ray, and the world point there.
    float distance = 0;
    engine::Vec3 point;
};

// `direction` must be of unit length. Limbs the ray starts inside are not hit.
std::optional<LimbRayHit> raycastLimbs(const engine::LimbObjects& limbs, engine::Vec3 origin, engine::Vec3 direction,
                                       float maxDistance);

// Ray against a capsule from `a` to `b` (cap centres) of `radius`: metres to the entry, or
// nothing. Exposed for tests.
std::optional<float> rayCapsule(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3 a, engine::Vec3 b,
                                float radius);

}  // namespace kits::shooter
