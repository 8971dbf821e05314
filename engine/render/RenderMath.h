// The matrix maths the renderer needs beyond the runtime's own (engine/core/Math.h), in
// namespace engine::gfx, which also names the runtime's Vec3, Color and Mat4 (column-major,
// m[column * 4 + row]). World space: +X right, +Y up, +Z forward (left-handed).
#pragma once

#include "engine/core/Math.h"

namespace engine::gfx {

using engine::Color;
using engine::cross;
using engine::dot;
using engine::length;
using engine::Mat4;
using engine::normalize;
using engine::Vec3;

// Spellings of the runtime's Mat4 operations, which hold the one implementation.
inline Mat4 multiply(const Mat4& a, const Mat4& b) { return a * b; }
inline Mat4 inverse(const Mat4& a) { return a.inverse(); }
inline Vec3 transformPoint(const Mat4& a, Vec3 p) { return a.transformPoint(p); }
inline Vec3 transformVector(const Mat4& a, Vec3 v) { return a.transformVector(v); }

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
inline Mat4 perspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ) {
    return Mat4::perspective(fovYDegrees, aspect, nearZ, farZ);
}
inline Mat4 orthographicLH(float left, float right, float bottom, float top, float nearZ, float farZ) {
    return Mat4::orthographic(left, right, bottom, top, nearZ, farZ);
}

}  // namespace engine::gfx
