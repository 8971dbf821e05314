/*
 * Works out from the read trees how many objects a scene makes and how far out and how large they
 * end up, and reports what goes past the limits. Counts are added with a cap and compared
 * afterwards. For the world's bounds, walk goes down from a node and hands each child the scale
 * and reach gathered so far. The first problem ends the whole walk, so one checkWorldBounds call
 * adds at most one.
 */
#include "engine/scene/BlueprintLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/WorldLimits.h"

namespace engine {

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

double largest(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
double distance(Vec3 v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

// A collider's extent in its field values: size (a vector) or radius and height.
double colliderExtent(const ComponentBlueprint& c) {
    // The result is the largest absolute number in these fields: a size of [1, -4, 2] gives 4. The
    // values' types may be wrong here, hence the tests before get. A component without such fields
    // gives 0.
    double extent = 0;
    for (const FieldValue& f : c.fields) {
        if (f.field->name != "size" && f.field->name != "radius" && f.field->name != "height") continue;
        const Json& v = *f.value;
        if (v.is_number()) extent = std::max(extent, std::fabs(v.get<double>()));
        if (v.is_array())
            for (const Json& e : v)
                if (e.is_number()) extent = std::max(extent, std::fabs(e.get<double>()));
    }
    return extent;
}

// Walks one object; `copied` when it belongs to a template copy reported at `pointer`.
bool walk(const ObjectBlueprint& node, const std::string& file, const std::string& pointer, ContentProblems& problems,
          double parentScale, double parentReach, bool copied) {
    // Rotations may turn any offset onto one axis, so the offset's length bounds each axis.
    const double reach = parentReach + parentScale * distance(node.position);
    const double scale = parentScale * largest(node.scale);
    // The negated <= also catches NaN, which fails every comparison. Under a parent scale of 2, an
    // offset of (3, 4, 0) adds 2 * 5 = 10 to the reach.
    if (!(reach <= world::kExtent)) {
        problems.add(file, pointer,
                     (copied ? std::string("an object copied here reaches ") : std::string("the object reaches ")) +
                         number(reach) + " m from the origin with its parents' transforms (the world's bounds are " +
                         number(world::kExtent) + " m)");
        return false;
    }
    if (!(scale <= world::kMaxScale)) {
        problems.add(file, pointer,
                     (copied ? std::string("an object copied here is scaled ") : std::string("the object is scaled ")) +
                         number(scale) + " times with its parents' scales (at most " + number(world::kMaxScale) + ")");
        return false;
    }
    const ObjectBlueprint& content = contentOf(node);
    for (size_t i = 0; i < content.components.size(); ++i) {
        const double size = colliderExtent(content.components[i]) * scale;
        if (size <= world::kMaxSize) continue;
        problems.add(file, copied ? pointer : content.components[i].pointer,
                     "a collider " + number(size) + " m across with its object's scale (at most " +
                         number(world::kMaxSize) + " m)");
        return false;
    }
    // Objects below an instance are written in the template and have no place in this file, so all
    // of them keep the instance's pointer.
    const bool inCopy = copied || node.instanceOf != nullptr;
    for (size_t i = 0; i < content.children.size(); ++i) {
        std::string at = inCopy ? pointer : pointerTo(pointerTo(pointer, "children"), i);
        if (!walk(content.children[i], file, at, problems, scale, reach, inCopy)) return false;
    }
    return true;
}

}  // namespace

// 60000 + 70000 gives 100001: still past the limit, yet small enough to be added again and again.
size_t addObjectCounts(size_t a, size_t b) { return std::min(a + b, kMaxSceneObjects + 1); }

// Exactly kMaxSceneObjects passes. The count may have been capped, so the message says "more than"
// and gives no exact figure.
bool checkObjectCount(size_t count, const std::string& file, const std::string& pointer, const std::string& what,
                      ContentProblems& problems) {
    if (count <= kMaxSceneObjects) return true;
    problems.add(file, pointer,
                 what + " expands to more than " + std::to_string(kMaxSceneObjects) +
                     " objects (each template copy counts every object it copies)");
    return false;
}

void checkWorldBounds(const ObjectBlueprint& node, const std::string& file, const std::string& pointer,
                      ContentProblems& problems, double parentScale, double parentReach) {
    walk(node, file, pointer, problems, parentScale, parentReach, false);
}

}  // namespace engine
