// Sphere collider of `radius` metres around `center`; scaled by the object's largest scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class Registry;

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    // Radii that are not positive and finite are ignored.
    void setRadius(float radius);
    std::optional<Shape> shape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

void registerSphereCollider(Registry& registry);

}  // namespace engine
