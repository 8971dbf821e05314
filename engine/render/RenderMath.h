// The small amount of vector and matrix maths the renderer needs, in namespace engine::gfx.
// Same layout and member names as the runtime's maths types (column-major Mat4 with
// m[column * 4 + row], Vec3 x/y/z, Color r/g/b/a in 0..1), so world matrices pass between
// them by copy. World space: +X right, +Y up, +Z forward (left-handed).
#pragma once

#include <cmath>

namespace engine::gfx {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Column-major 4x4: m[column * 4 + row]; columns 0..2 are the X, Y, Z axes, column 3 the
// translation.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 normalize(Vec3 v) {
    float l = length(v);
    return l > 1e-12f ? v * (1.0f / l) : Vec3{};
}

Mat4 multiply(const Mat4& a, const Mat4& b);
Mat4 inverse(const Mat4& a);
Vec3 transformPoint(const Mat4& a, Vec3 p);
Vec3 transformVector(const Mat4& a, Vec3 v);

// Column `i` (0 = X axis, 1 = Y axis, 2 = Z axis, 3 = translation) as a vector.
inline Vec3 column(const Mat4& a, int i) { return {a.m[i * 4], a.m[i * 4 + 1], a.m[i * 4 + 2]}; }

// Translation, rotation by `degrees` about the Y axis, and scale, in that order of
// application reversed (scale first). For tests, benchmarks and simple placement.
Mat4 translateRotateYScale(Vec3 position, float yawDegrees, Vec3 scale = {1, 1, 1});
// A rigid world matrix at `eye` whose +Z axis points at `target`, +Y as near `up` as possible.
Mat4 lookAtWorld(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});
// The same matrix with unit-length axes (scale removed), for cameras and lights.
Mat4 withoutScale(const Mat4& a);

// Left-handed projections into OpenGL clip space: the camera looks along +Z, depth maps
// near..far to -1..1.
Mat4 perspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ);
Mat4 orthographicLH(float left, float right, float bottom, float top, float nearZ, float farZ);

}  // namespace engine::gfx
