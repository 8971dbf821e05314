/*
 * Describes a capsule in two parts that must agree: shape() gives scaled dimensions for a capsule
 * along Y, and shapeRotation() turns that capsule onto the chosen axis. Both read `direction_`,
 * and each setter calls changed() only when a valid value differs.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/FieldChecks.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0 || radius == radius_) return;
    radius_ = radius;
    changed();
}

void CapsuleCollider::setHeight(float height) {
    if (!std::isfinite(height) || height <= 0 || height == height_) return;
    height_ = height;
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2 || axis == direction_) return;
    direction_ = axis;
    changed();
}

std::optional<Shape> CapsuleCollider::shape(Vec3 scale) const {
    // The larger cross scale keeps the section round. With radius 0.5, height 2, direction 1 and
    // scale (2, 3, 1) the result is radius 1 and height 6.
    switch (direction_) {
        case 0:
            return CapsuleShape{radius_ * std::max(scale.y, scale.z), height_ * scale.x};
        case 2:
            return CapsuleShape{radius_ * std::max(scale.x, scale.y), height_ * scale.z};
        default:
            return CapsuleShape{radius_ * std::max(scale.x, scale.z), height_ * scale.y};
    }
}

Quat CapsuleCollider::shapeRotation() const {
    // Bullet's capsule lies along Y: turn Y onto X (-90 degrees about Z) or onto Z (+90 about X).
    constexpr float h = 0.70710678f;
    // A quaternion stores the sine and cosine of half the angle; for 90 degrees both are 0.7071,
    // so one constant fills both parts.
    switch (direction_) {
        case 0:
            return Quat{0, 0, -h, h};
        case 2:
            return Quat{h, 0, 0, h};
        default:
            return Quat::identity();
    }
}

void registerCapsuleCollider(Registry& registry) {
    registry.add<CapsuleCollider>("CapsuleCollider")
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .range(-world::kMaxSize, world::kMaxSize)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .range(-world::kMaxSize, world::kMaxSize)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection)
        .property<Vec3>("center", &Collider::center, &Collider::setCenter)
        .range(-world::kMaxSize, world::kMaxSize)
        .property<bool>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .validate([](const Json& j, FieldCheck& c) {
            field_checks::positive(j, "radius", c);
            field_checks::positive(j, "height", c);
            // Tested as a double, so 1.5 is refused, where a conversion to int would have made it
            // 1.
            field_checks::number(
                j, "direction", c, [](double v) { return v == 0 || v == 1 || v == 2; }, "0 (X), 1 (Y) or 2 (Z)");
        });
}

}  // namespace engine
