// The six planes of a view volume, for culling world-space boxes.
#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/RenderMath.h"

namespace engine {

struct Frustum {
    // a x + b y + c z + d >= 0 inside; normals unit length, pointing inward.
    float planes[6][4] = {};

    // From a view-projection matrix into OpenGL clip space (-w..w on every axis).
    static Frustum fromViewProjection(const gfx::Mat4& viewProjection);
    // True when the box (centre, half extents) is at least partly inside.
    bool intersects(gfx::Vec3 centre, gfx::Vec3 extent) const;
};

// The world-space box around a mesh-space box moved by `world`.
Bounds worldBounds(const Bounds& local, const gfx::Mat4& world);

}  // namespace engine
