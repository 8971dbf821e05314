#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace engine::primitives {

namespace {

using gfx::Vec3;
constexpr float kTau = 2 * kPi;

// Corners a, b, c, d in order, so that cross(b - a, c - a) is the outward normal `n`.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, 0, 0});
    m.vertices.push_back({b, n, 1, 0});
    m.vertices.push_back({c, n, 1, 1});
    m.vertices.push_back({d, n, 0, 1});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// One point of a profile turned about the Y axis: radius r at height y, with the profile's
// normal (nr outward, ny up). `joinPrevious` false starts a new strip (a hard edge).
struct ProfilePoint {
    float r, y, nr, ny;
    bool joinPrevious = true;
};

// Turns a profile (listed so that the outside lies to the right of its direction in (r, y))
// about +Y; the angle starts on +Z and turns toward +X.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(segments, 3);
    float total = 0;
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i) {
        total += std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
        along[i] = total;
    }
    const int columns = segments + 1;
    std::vector<std::uint32_t> rowStart(profile.size());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        rowStart[i] = static_cast<std::uint32_t>(m.vertices.size());
        const ProfilePoint& p = profile[i];
        for (int s = 0; s < columns; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(segments);
            float a = t * kTau, sn = std::sin(a), cs = std::cos(a);
            m.vertices.push_back({{p.r * sn, p.y, p.r * cs},
                                  gfx::normalize(Vec3{p.nr * sn, p.ny, p.nr * cs}),
                                  t,
                                  total > 0 ? along[i] / total : 0.0f});
        }
    }
    for (std::size_t i = 1; i < profile.size(); ++i) {
        if (!profile[i].joinPrevious) continue;
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = rowStart[i - 1] + s, b = a + 1;
            std::uint32_t d = rowStart[i] + s, c = d + 1;
            for (std::uint32_t idx : {a, b, c, a, c, d}) m.indices.push_back(idx);
        }
    }
}

// A flat-shaded segment of a profile from (r0, y0) to (r1, y1).
void flatSegment(std::vector<ProfilePoint>& out, float r0, float y0, float r1, float y1) {
    float dr = r1 - r0, dy = y1 - y0, l = std::hypot(dr, dy);
    float nr = l > 0 ? dy / l : 0, ny = l > 0 ? -dr / l : 0;
    out.push_back({r0, y0, nr, ny, false});
    out.push_back({r1, y1, nr, ny, true});
}

// Half a sphere's profile: from the pole at `y` - radius (bottom) or + radius (top) to the
// equator, or the reverse, depending on `upper`.
void hemisphere(std::vector<ProfilePoint>& out, float radius, float centreY, int rings, bool upper) {
    rings = std::max(rings, 1);
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        // Angle from the bottom pole: 0..pi/2 for the lower half, pi/2..pi for the upper.
        float phi = (upper ? 0.5f + 0.5f * t : 0.5f * t) * (kTau / 2);
        float nr = std::sin(phi), ny = -std::cos(phi);
        if (upper && i == rings) nr = 0, ny = 1;  // exactly on the axis
        if (!upper && i == 0) nr = 0, ny = -1;
        out.push_back({radius * nr, centreY + radius * ny, nr, ny, !(i == 0 && !upper)});
    }
}

}  // namespace

MeshData box(Vec3 size) {
    MeshData m;
    Vec3 h = size * 0.5f;
    const Vec3 e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float half[3] = {h.x, h.y, h.z};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = e[axis] * sign;
            int ia = (axis + 1) % 3, ib = (axis + 2) % 3;
            // cross(u, v) = n.
            Vec3 u = e[sign > 0 ? ia : ib] * half[sign > 0 ? ia : ib];
            Vec3 v = e[sign > 0 ? ib : ia] * half[sign > 0 ? ib : ia];
            Vec3 c = n * half[axis];
            addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshData cylinder(float radius, float height, int segments) {
    MeshData m;
    float hy = height * 0.5f;
    std::vector<ProfilePoint> p;
    flatSegment(p, 0, -hy, radius, -hy);      // bottom cap
    flatSegment(p, radius, -hy, radius, hy);  // side
    flatSegment(p, radius, hy, 0, hy);        // top cap
    lathe(m, p, segments);
    return m;
}

MeshData capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    float straight = std::max(height - 2 * radius, 0.0f) * 0.5f;
    std::vector<ProfilePoint> p;
    hemisphere(p, radius, -straight, std::max(rings / 2, 1), false);
    hemisphere(p, radius, straight, std::max(rings / 2, 1), true);
    lathe(m, p, segments);
    return m;
}

MeshData sphere(float radius, int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> p;
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        float phi = static_cast<float>(i) / static_cast<float>(rings) * (kTau / 2);
        float nr = std::sin(phi), ny = -std::cos(phi);
        if (i == 0 || i == rings) nr = 0, ny = i == 0 ? -1.0f : 1.0f;  // exactly on the axis
        p.push_back({radius * nr, radius * ny, nr, ny, i > 0});
    }
    lathe(m, p, segments);
    return m;
}

MeshData plane(float sizeX, float sizeZ, int divisions) {
    MeshData m;
    divisions = std::max(divisions, 1);
    const int n = divisions + 1;
    for (int iz = 0; iz < n; ++iz) {
        for (int ix = 0; ix < n; ++ix) {
            float u = static_cast<float>(ix) / divisions, v = static_cast<float>(iz) / divisions;
            m.vertices.push_back({{(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ}, {0, 1, 0}, u, v});
        }
    }
    for (int iz = 0; iz < divisions; ++iz) {
        for (int ix = 0; ix < divisions; ++ix) {
            // a (x0,z0), b (x0,z1), c (x1,z1), d (x1,z0): cross(b - a, c - a) is +Y.
            std::uint32_t a = iz * n + ix, d = a + 1, b = a + n, c = b + 1;
            for (std::uint32_t idx : {a, b, c, a, c, d}) m.indices.push_back(idx);
        }
    }
    return m;
}

MeshData wheel(float radius, float width, int segments) {
    float hw = width * 0.5f;
    float bevel = std::min(radius, width) * 0.15f;
    float rim = radius * 0.62f;
    float inset = width * 0.18f;
    std::vector<ProfilePoint> p;
    flatSegment(p, 0, -hw + inset, rim, -hw + inset);          // hub face, -X side
    flatSegment(p, rim, -hw + inset, rim, -hw);                // rim lip
    flatSegment(p, rim, -hw, radius - bevel, -hw);             // sidewall
    flatSegment(p, radius - bevel, -hw, radius, -hw + bevel);  // shoulder
    flatSegment(p, radius, -hw + bevel, radius, hw - bevel);   // tread
    flatSegment(p, radius, hw - bevel, radius - bevel, hw);    // shoulder
    flatSegment(p, radius - bevel, hw, rim, hw);               // sidewall
    flatSegment(p, rim, hw, rim, hw - inset);                  // rim lip
    flatSegment(p, rim, hw - inset, 0, hw - inset);            // hub face, +X side
    MeshData alongY;
    lathe(alongY, p, segments);
    // Turn the Y axis onto X: columns are where X, Y and Z go.
    gfx::Mat4 turn;
    float cols[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(cols, cols + 16, turn.m);
    MeshData m;
    m.append(alongY, turn);
    return m;
}

}  // namespace engine::primitives
