// Box collider: a box of `size` metres (full edge lengths, before the object's scale)
// around `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class Registry;

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    // Sizes that are not positive and finite on every axis are ignored.
    void setSize(Vec3 size);
    std::optional<Shape> shape(Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

void registerBoxCollider(Registry& registry);

}  // namespace engine
