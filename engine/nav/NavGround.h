// Marks an object's static colliders as ground agents may walk on. When a scene has any, a
// navmesh is built from its static colliders as it loads: the marked ones are ground (their
// up-facing parts, within the agents' slope), every other static, solid collider is an
// obstacle. Scenes without a NavGround get no navmesh.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Registry;

class NavGround : public Component {};

void registerNavGround(Registry& r);
// Adds the navmesh build to the steps every loaded scene goes through (once per process).
void installSceneNavBuild();

}  // namespace engine
