// Checks shapes and body descriptions before anything reaches Bullet, which would assert or
// misbehave on zero, negative or non-finite sizes. The scene loader reports these messages
// as content errors.
#pragma once

#include <string>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Empty when the shape can be built; otherwise what is wrong, e.g.
// "capsule radius must be a positive finite number (got -1)".
std::string shapeError(const Shape& shape);

// shapeError plus the body's own numbers (mass, drag, friction, placement) and the
// combinations Bullet cannot do (a dynamic triangle mesh, a dynamic trigger).
std::string bodyError(const BodyDesc& desc);

}  // namespace engine
