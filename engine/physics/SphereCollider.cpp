/*
 * Keeps a sphere's radius, turns it into a shape description on request, and registers the
 * editable properties with their checks.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/FieldChecks.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
    // NaN has to be caught by isfinite, since it fails every comparison here. An unchanged radius
    // returns early, so changed() runs only for a real change.
    if (!std::isfinite(radius) || radius <= 0 || radius == radius_) return;
    radius_ = radius;
    changed();
}

std::optional<Shape> SphereCollider::shape(Vec3 scale) const {
    // A radius of 0.5 under scale (1, 3, 2) gives 1.5.
    return SphereShape{radius_ * std::max({scale.x, scale.y, scale.z})};
}

void registerSphereCollider(Registry& registry) {
    registry.add<SphereCollider>("SphereCollider")
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius)
        .range(-world::kMaxSize, world::kMaxSize)
        .property<Vec3>("center", &Collider::center, &Collider::setCenter)
        .range(-world::kMaxSize, world::kMaxSize)
        .property<bool>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .validate([](const Json& j, FieldCheck& c) { field_checks::positive(j, "radius", c); });
}

}  // namespace engine
