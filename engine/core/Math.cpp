/*
 * Builds rotations and matrices and converts between their forms. Quaternions come from an axis,
 * Euler angles or a view direction, and toMatrix3 is the common step that turns them into matrix
 * terms for both toEuler and trs. Degenerate input mostly falls back to the identity instead of
 * dividing by nearly zero. Nothing here keeps state, so calls can come in any order.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// A quaternion stores half the turn: 90 degrees about up gives (0, 0.7071, 0, 0.7071). The axis
// need not have unit length.
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = normalize(axis);
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 d) {
    // The product angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward) written
    // out, with one sine and cosine per axis (none for a zero angle: its half is its own
    // sine) and the factors of zero left out; the added zeros give each component the sign
    // of zero the full product has, so the result is the same to the bit.
    const float hx = d.x * kDegToRad * 0.5f;
    const float sx = d.x == 0 ? hx : std::sin(hx), cx = d.x == 0 ? 1.0f : std::cos(hx);
    // A turn about X alone needs no product.
    if (d.y == 0 && d.z == 0) return {sx, 0, 0, cx};
    const float hy = d.y * kDegToRad * 0.5f;
    const float sy = d.y == 0 ? hy : std::sin(hy), cy = d.y == 0 ? 1.0f : std::cos(hy);
    // The Y turn times the X turn. For 90 degrees on both, each sine and cosine is 0.7071 and the
    // result is (0.5, 0.5, -0.5, 0.5).
    const Quat yx{cy * sx + 0.0f, sy * cx + 0.0f, 0.0f - sy * sx, cy * cx};
    if (d.z == 0) return yx;
    const float hz = d.z * kDegToRad * 0.5f;
    const float sz = std::sin(hz), cz = std::cos(hz);
    return {yx.x * cz + yx.y * sz + 0.0f, yx.y * cz - yx.x * sz + 0.0f, yx.w * sz + yx.z * cz + 0.0f,
            yx.w * cz - yx.z * sz};
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // Written as a negated comparison so that a NaN length also gives the identity, which a plain
    // `l <= 1e-12f` would let through.
    if (!(l > 1e-12f)) return identity();
    return {x / l, y / l, z / l, w / l};
}

namespace {

// fmod keeps the sign of its input, so negative results are shifted up: -90 gives 270 and 725
// gives 5.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Keep values that round to 360 at 0 so printed angles stay in [0, 360).
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

// Row-major 3x3 rotation of a unit quaternion.
void toMatrix3(const Quat& q, float r[3][3]) {
    // The formulas hold only for unit length, so both callers normalise first. Every term is a
    // product of two components, so q and -q give the same matrix.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0][0] = 1 - 2 * (yy + zz);
    r[0][1] = 2 * (xy - wz);
    r[0][2] = 2 * (xz + wy);
    r[1][0] = 2 * (xy + wz);
    r[1][1] = 1 - 2 * (xx + zz);
    r[1][2] = 2 * (yz - wx);
    r[2][0] = 2 * (xz - wy);
    r[2][1] = 2 * (yz + wx);
    r[2][2] = 1 - 2 * (xx + yy);
}

}  // namespace

Vec3 Quat::toEuler() const {
    // R = Ry * Rx * Rz, so R[1][2] = -sin(x), R[0][2]/R[2][2] give y, R[1][0]/R[1][1] give z.
    float r[3][3];
    toMatrix3(normalized(), r);
    // Rounding can push the term slightly beyond 1, where asin returns NaN.
    float sx = std::clamp(-r[1][2], -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near a pitch of 90 degrees up or down, the terms used for Y and Z all approach zero and
    // their atan2 would return noise.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r[0][2], r[2][2]);
        ez = std::atan2(r[1][0], r[1][1]);
    } else {
        // Here Y and Z turn about the same line and cannot be told apart, so Z is set to 0 and Y
        // takes the whole turn: (90, 30, 10) comes back as about (90, 20, 0).
        ey = std::atan2(-r[2][0], r[0][0]);
        ez = 0.0f;
    }
    // asin limits X to a quarter turn either way, so other pitches return as an equal rotation
    // with different angles: (120, 0, 0) gives about (60, 180, 180).
    return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalize(forward);
    // normalize() returns a zero vector for a vanishing input, so no direction means no rotation.
    if (length(f) < 1e-6f) return identity();
    Vec3 r = normalize(cross(up, f));
    // When `up` is parallel to the view, as in looking straight up with the default, the cross
    // product vanishes and world forward stands in for up.
    if (length(r) < 1e-6f) r = normalize(cross(Vec3::forward(), f));
    Vec3 u = cross(f, r);
    // Columns of the rotation matrix are right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch derives one component from a square root and divides by s, four times that
    // component. Choosing a large one keeps the division stable.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // Looking backward lands here: the diagonal is (-1, 1, -1), so s is 4 and the result is y
        // = 1, a half turn about up.
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    float r[3][3];
    toMatrix3(q.normalized(), r);
    Mat4 out;
    for (int col = 0; col < 3; ++col) {
        float sc = col == 0 ? s.x : (col == 1 ? s.y : s.z);
        // Scaling whole columns makes the scale act before the rotation; the translation is
        // applied last.
        for (int row = 0; row < 3; ++row) out.at(row, col) = r[row][col] * sc;
        out.at(3, col) = 0;
    }
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    out.at(3, 3) = 1;
    return out;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    // Camera looks along +Z; depth maps near..far to -1..1.
    float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 p;
    // A new Mat4 is the identity, and its bottom-right 1 must go because w is to come from z
    // alone.
    for (float& v : p.m) v = 0;
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    // With near 1 and far 3 the two depth terms are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3
    // gives 3 / 3 = 1. Near and far must differ.
    p.at(2, 3) = -2.0f * f * n / (f - n);
    p.at(3, 2) = 1.0f;
    return p;
}

Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 p;
    // Opposite edges must differ. With left 0 and right 800, x = 0 maps to -1 and x = 800 to 1; w
    // stays 1 from the identity.
    p.at(0, 0) = 2.0f / (r - l);
    p.at(1, 1) = 2.0f / (t - b);
    p.at(2, 2) = 2.0f / (f - n);
    p.at(0, 3) = -(r + l) / (r - l);
    p.at(1, 3) = -(t + b) / (t - b);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

// The product applies `o` first and then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}

// The bottom row is not read and nothing is divided by w, so this suits trs-style matrices, not a
// perspective projection.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation, as directions have no position; scale still applies.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    // Fills inv with the transposed cofactors, which give the inverse once divided by the
    // determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A matrix that cannot be inverted, such as one with a zero scale, yields the identity.
    if (std::fabs(det) < 1e-20f) return out;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * invDet;
    return out;
}

}  // namespace engine
