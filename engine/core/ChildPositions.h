// The world positions of an object's children, in order: a path or a line laid out as
// child objects (an AI's waypoints, a race's centre line). Behaviours read such a line every
// step; it is worked out again only when a child is added, removed or reordered, or one of
// them or the objects above them moves, which a walk of their change stamps tells.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

class ChildPositions {
public:
    // Brings the positions up to date with `root`'s children (none for a null root) and
    // returns whether they differ from those of the last call.
    bool update(const Object* root);
    const std::vector<Vec3>& points() const { return points_; }

private:
    std::vector<const Object*> children_;
    // The highest change stamp along the children's chains, as of the points.
    uint64_t version_ = 0;
    std::vector<Vec3> points_;
};

}  // namespace engine
