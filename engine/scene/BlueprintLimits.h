// Limits on what scene data may expand to, checked on the read object trees before anything
// is built: how many objects a scene or template makes (every template copy counts all the
// objects it copies), and where its objects end up in the world (positions, scales and
// collider sizes taken with their parents' transforms). Past them the loader would spend
// minutes and gigabytes, or physics would overflow into NaN.
#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/ContentProblems.h"
#include "engine/scene/ObjectBlueprint.h"

namespace engine {

// Objects one scene may expand to (a 5,000-object scene loads in some 50 ms).
inline constexpr size_t kMaxSceneObjects = 100000;

// a + b, stopping at kMaxSceneObjects + 1 so that counts of nested copies cannot wrap.
size_t addObjectCounts(size_t a, size_t b);

// "expands to more than ... objects" at `pointer` when `count` is past the limit.
bool checkObjectCount(size_t count, const std::string& file, const std::string& pointer, const std::string& what,
                      ContentProblems& problems);

// Walks `node` (at `pointer` of `file`, under parents that scale by `parentScale` and may have
// carried it `parentReach` metres from the origin) and reports the first object of each branch
// that leaves the world's bounds. Objects copied from a template are reported at the copy.
void checkWorldBounds(const ObjectBlueprint& node, const std::string& file, const std::string& pointer,
                      ContentProblems& problems, double parentScale = 1, double parentReach = 0);

}  // namespace engine
