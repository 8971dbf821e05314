/*
 * Builds column-major world matrices: each function works out three axes and a position, and
 * fromAxes writes them as columns 0 to 3.
 */
#include "engine/render/RenderMath.h"

namespace engine::gfx {

static Mat4 fromAxes(Vec3 x, Vec3 y, Vec3 z, Vec3 t) {
    Mat4 r;
    float* m = r.m;
    m[0] = x.x, m[1] = x.y, m[2] = x.z, m[3] = 0;
    m[4] = y.x, m[5] = y.y, m[6] = y.z, m[7] = 0;
    m[8] = z.x, m[9] = z.y, m[10] = z.z, m[11] = 0;
    m[12] = t.x, m[13] = t.y, m[14] = t.z, m[15] = 1;
    return r;
}

Mat4 translateRotateYScale(Vec3 position, float yawDegrees, Vec3 scale) {
    // A positive yaw turns +Z toward +X.
    float a = yawDegrees * kPi / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    // At 90 degrees c = 0 and s = 1, so the Z column is (1, 0, 0).
    return fromAxes(Vec3{c, 0, -s} * scale.x, Vec3{0, 1, 0} * scale.y, Vec3{s, 0, c} * scale.z, position);
}

Mat4 lookAtWorld(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 z = normalize(target - eye);
    // Eye and target coincide, so there is no direction to normalise.
    if (length(z) < 1e-6f) z = {0, 0, 1};
    Vec3 x = cross(up, z);
    // Looking straight along `up`: pick any perpendicular right axis.
    if (length(x) < 1e-6f) x = cross(Vec3{0, 0, 1}, z);
    // Reached when z itself lies along the Z axis.
    if (length(x) < 1e-6f) x = cross(Vec3{1, 0, 0}, z);
    x = normalize(x);
    // Already unit length, as z and x are perpendicular unit vectors.
    Vec3 y = cross(z, x);
    return fromAxes(x, y, z, eye);
}

Mat4 withoutScale(const Mat4& a) {
    return fromAxes(normalize(column(a, 0)), normalize(column(a, 1)), normalize(column(a, 2)), column(a, 3));
}

}  // namespace engine::gfx
