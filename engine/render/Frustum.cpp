/*
 * Extracts six inward-facing planes from a view-projection matrix and tests boxes against them.
 * worldBounds turns a mesh-space box into an axis-aligned world box, whose centre and half extents
 * are the form intersects takes.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::fromViewProjection(const gfx::Mat4& vp) {
    // Row i of the matrix is (m[i], m[4 + i], m[8 + i], m[12 + i]); the planes are
    // row3 + row0, row3 - row0, and so on for rows 1 and 2.
    auto row = [&](int i, float out[4]) {
        for (int c = 0; c < 4; ++c) out[c] = vp.m[c * 4 + i];
    };
    float r[4][4];
    for (int i = 0; i < 4; ++i) row(i, r[i]);
    Frustum f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            float* p = f.planes[axis * 2 + side];
            float sign = side == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c) p[c] = r[3][c] + sign * r[axis][c];
            float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            // Scales d with the normal, so p[3] becomes a distance; a zero normal is left alone
            // rather than divided by zero.
            if (l > 0)
                for (int c = 0; c < 4; ++c) p[c] /= l;
        }
    }
    return f;
}

bool Frustum::intersects(gfx::Vec3 c, gfx::Vec3 e) const {
    for (const auto& p : planes) {
        float distance = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
        // The half size projected onto the normal: normal (0.6, 0.8, 0) and half extents (1, 2, 3)
        // give 0.6 + 1.6 = 2.2.
        float reach = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
        // Rejects only a box wholly behind one plane, so one just beyond a corner of the volume
        // may still pass.
        if (distance < -reach) return false;
    }
    return true;
}

Bounds worldBounds(const Bounds& local, const gfx::Mat4& world) {
    gfx::Vec3 c = gfx::transformPoint(world, local.center());
    gfx::Vec3 e = local.extent();
    const float* m = world.m;
    // Absolute values add up each axis's largest contribution, so the box still encloses the mesh
    // box after rotation or mirroring.
    gfx::Vec3 we{std::fabs(m[0]) * e.x + std::fabs(m[4]) * e.y + std::fabs(m[8]) * e.z,
                 std::fabs(m[1]) * e.x + std::fabs(m[5]) * e.y + std::fabs(m[9]) * e.z,
                 std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z};
    return {c - we, c + we};
}

}  // namespace engine
