// Builds Bullet shapes from validated shape descriptions. Private to the physics module.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

struct BuiltShape {
    // The shape to give the body; owned by `owned` or by `mesh`.
    btCollisionShape* root = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> owned;
    std::shared_ptr<const TriangleMesh> mesh;
    // One per compound child; empty for a plain shape.
    std::vector<void*> childUsers;
};

// `shape` must have passed shapeError.
BuiltShape buildShape(const Shape& shape);

}  // namespace engine
