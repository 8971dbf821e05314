// Capsule collider: `radius` and full `height` (caps included) in metres around `center`,
// lying along the object's X, Y or Z axis (`direction` 0, 1 or 2). The height scales with
// that axis, the radius with the larger of the other two.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class Registry;

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    // Values that are not positive and finite are ignored.
    void setRadius(float radius);
    void setHeight(float height);
    int direction() const { return direction_; }
    // 0, 1 or 2; other values are ignored.
    void setDirection(int axis);
    std::optional<Shape> shape(Vec3 scale) const override;
    Quat shapeRotation() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

void registerCapsuleCollider(Registry& registry);

}  // namespace engine
