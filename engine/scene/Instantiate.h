// Copies of templates made while a scene runs (a spawned car, a zombie): the copy is built
// apart, its fields are assigned, and only then is it put into the scene, so its components
// see their fields set when their hooks first fire. "./" paths in the template resolve
// inside the copy; "/" paths in the scene at the time of the copy (so a copy cannot name
// itself by an absolute path: use "./").
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Template;

// A copy whose root is placed at a world `position` and `rotation` (its scale is the
// template's), at the top level of `scene` or as the last child of `parent`.
Object& instantiate(Scene& scene, const Template& t, Vec3 position, Quat rotation, Object* parent = nullptr);
// A copy whose root keeps the template's own position, rotation and scale, taken as local
// to `parent` (or as world values at the top level).
Object& instantiate(Scene& scene, const Template& t, Object* parent = nullptr);

}  // namespace engine
