/*
 * Keeps a box's edge lengths, scales them on request and registers the editable fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Registry.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/FieldChecks.h"

namespace engine {

void BoxCollider::setSize(Vec3 size) {
    // An equal size also returns here, so changed() runs only for a real change.
    if (!isFinite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0 || size == size_) return;
    size_ = size;
    changed();
}

std::optional<Shape> BoxCollider::shape(Vec3 scale) const { return BoxShape{engine::scale(size_, scale)}; }

void registerBoxCollider(Registry& registry) {
    // The range admits zero and negative sizes, so keeping `size_` positive rests on the setter's
    // own test.
    registry.add<BoxCollider>("BoxCollider")
        .property("size", &BoxCollider::size, &BoxCollider::setSize)
        .range(-world::kMaxSize, world::kMaxSize)
        .property<Vec3>("center", &Collider::center, &Collider::setCenter)
        .range(-world::kMaxSize, world::kMaxSize)
        .property<bool>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .validate([](const Json& j, FieldCheck& c) { field_checks::positiveVector(j, "size", c); });
}

}  // namespace engine
