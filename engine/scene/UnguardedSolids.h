// A check on a scene's layout: scenery that looks solid (a box, cylinder, sphere or capsule
// drawn at least knee high) and stands low enough for a car to hit it must have something
// solid where it stands, or a car drives straight through it. "Something solid" is a static,
// non-trigger collider whose box covers the middle of the drawn shape's footprint at a height
// the shape reaches; the collider may sit on any object (a group's one wall for a whole
// grandstand counts). Shapes that move with a rigid body (cars, props) carry their own
// colliders and are left out, and so are flat ones (road paint, kerbs) and high ones (a
// gantry's beam, a tree's crown).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentProblems.h"
#include "engine/scene/ObjectBlueprint.h"

namespace engine {

// Adds "solid-looking ... has no collider" for each such shape, at its Renderer's pointer.
void checkUnguardedSolids(const std::string& file, const std::vector<ObjectBlueprint>& roots,
                          ContentProblems& problems);

}  // namespace engine
