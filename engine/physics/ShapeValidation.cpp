/*
 * Turns a shape or body description into an error message, or an empty string when nothing is
 * wrong. bodyError runs shapeError first, then checks the body's own numbers and the combinations
 * of shape, motion and trigger. shapeError handles meshes and compounds itself and passes the
 * convex kinds to convexError, which also checks the children of a compound. Checking stops at the
 * first failure, so a caller gets one message at a time.
 */
#include "engine/physics/ShapeValidation.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace {

// The isfinite test is there for infinity, which would pass the comparison; NaN fails both.
bool positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool nonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }
// Unit length is not required, only a squared length above 1e-6, which is a length of about 0.001.
// So (0, 0, 0, 2) passes, while an all-zero quaternion, which has no direction to normalize, is
// refused.
bool finiteQuat(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-6f;
}

std::string positiveError(const char* what, float v) {
    return positive(v) ? std::string{} : fmt::format("{} must be a positive finite number (got {})", what, v);
}

std::string convexError(const ConvexShape& shape) {
    struct Visitor {
        std::string operator()(const BoxShape& b) const {
            if (!positive(b.size.x) || !positive(b.size.y) || !positive(b.size.z))
                return fmt::format("box size must be positive and finite on every axis (got [{}, {}, {}])", b.size.x,
                                   b.size.y, b.size.z);
            return {};
        }
        std::string operator()(const SphereShape& s) const { return positiveError("sphere radius", s.radius); }
        std::string operator()(const CapsuleShape& c) const {
            if (auto e = positiveError("capsule radius", c.radius); !e.empty()) return e;
            return positiveError("capsule height", c.height);
        }
    };
    return std::visit(Visitor{}, shape);
}

}  // namespace

std::string shapeError(const Shape& shape) {
    // std::visit needs a call for each alternative of Shape, so a new kind of shape does not
    // compile until it has a check here.
    struct Visitor {
        std::string operator()(const BoxShape& b) const { return convexError(b); }
        std::string operator()(const SphereShape& s) const { return convexError(s); }
        std::string operator()(const CapsuleShape& c) const { return convexError(c); }
        std::string operator()(const MeshShape& m) const {
            if (!m.mesh) return "mesh shape has no mesh";
            if (!positive(m.scale.x) || !positive(m.scale.y) || !positive(m.scale.z))
                return fmt::format("mesh scale must be positive and finite on every axis (got [{}, {}, {}])", m.scale.x,
                                   m.scale.y, m.scale.z);
            return {};
        }
        std::string operator()(const CompoundShape& c) const {
            if (c.children.empty()) return "compound shape has no children";
            for (size_t i = 0; i < c.children.size(); ++i) {
                const CompoundChild& child = c.children[i];
                // Children go through convexError, which has no case for a mesh or a nested
                // compound. The index counts from 0: a second child with a zero radius gives
                // "child 1: sphere radius must be a positive finite number (got 0)".
                if (auto e = convexError(child.shape); !e.empty()) return fmt::format("child {}: {}", i, e);
                if (!isFinite(child.offset)) return fmt::format("child {}: offset is not finite", i);
                if (!finiteQuat(child.rotation)) return fmt::format("child {}: rotation is not a finite rotation", i);
            }
            return {};
        }
    };
    return std::visit(Visitor{}, shape);
}

std::string bodyError(const BodyDesc& desc) {
    if (auto e = shapeError(desc.shape); !e.empty()) return e;
    bool mesh = std::holds_alternative<MeshShape>(desc.shape);
    // A static body's mass is not looked at, so zero or any other number passes there; a kinematic
    // body still needs a positive one.
    if (desc.motion != BodyMotion::Static && !positive(desc.mass))
        return fmt::format("mass must be a positive finite number (got {})", desc.mass);
    if (!nonNegative(desc.linearDrag)) return fmt::format("drag must be zero or more (got {})", desc.linearDrag);
    if (!nonNegative(desc.angularDrag))
        return fmt::format("angular drag must be zero or more (got {})", desc.angularDrag);
    if (!nonNegative(desc.friction)) return fmt::format("friction must be zero or more (got {})", desc.friction);
    if (!nonNegative(desc.restitution))
        return fmt::format("restitution must be zero or more (got {})", desc.restitution);
    if (!isFinite(desc.position)) return "position is not finite";
    if (!finiteQuat(desc.rotation)) return "rotation is not a finite rotation";
    // Reached only when the mesh itself is valid, so this message is about the motion alone; a
    // kinematic mesh passes.
    if (mesh && desc.motion == BodyMotion::Dynamic)
        return "a triangle mesh can only be static or kinematic; use convex shapes for a moving body";
    if (desc.isTrigger && desc.motion == BodyMotion::Dynamic)
        return "a trigger cannot be dynamic; make it static or kinematic";
    return {};
}

}  // namespace engine
