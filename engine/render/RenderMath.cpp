#include "engine/render/RenderMath.h"

namespace engine::gfx {

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    }
    return r;
}

// Cofactor expansion (the classic 4x4 inverse); a singular matrix gives the identity.
Mat4 inverse(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

Vec3 transformPoint(const Mat4& a, Vec3 p) {
    const float* m = a.m;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 transformVector(const Mat4& a, Vec3 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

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
    float a = yawDegrees * 3.14159265358979f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    return fromAxes(Vec3{c, 0, -s} * scale.x, Vec3{0, 1, 0} * scale.y, Vec3{s, 0, c} * scale.z, position);
}

Mat4 lookAtWorld(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 z = normalize(target - eye);
    if (length(z) < 1e-6f) z = {0, 0, 1};
    Vec3 x = cross(up, z);
    // Looking straight along `up`: pick any perpendicular right axis.
    if (length(x) < 1e-6f) x = cross(Vec3{0, 0, 1}, z);
    if (length(x) < 1e-6f) x = cross(Vec3{1, 0, 0}, z);
    x = normalize(x);
    Vec3 y = cross(z, x);
    return fromAxes(x, y, z, eye);
}

Mat4 withoutScale(const Mat4& a) {
    return fromAxes(normalize(column(a, 0)), normalize(column(a, 1)), normalize(column(a, 2)), column(a, 3));
}

Mat4 perspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ) {
    float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
    Mat4 r;
    float* m = r.m;
    for (float& v : r.m) v = 0;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farZ + nearZ) / (farZ - nearZ);
    m[11] = 1;
    m[14] = -2.0f * farZ * nearZ / (farZ - nearZ);
    return r;
}

Mat4 orthographicLH(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    float* m = r.m;
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = 2.0f / (farZ - nearZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

}  // namespace engine::gfx
