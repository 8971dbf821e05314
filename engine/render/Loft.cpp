/*
 * Builds a closed mesh by sweeping a rounded four-cornered outline along z, with arches cut into
 * its underside. loft() picks the z of each ring, interpolates a section there, raises its bottom
 * inside arches and turns it into an outline; it then joins neighbouring rings with triangles and
 * caps both ends. Every outline has the same number of points, so point k of one ring connects to
 * point k of the next by index arithmetic alone.
 */
#include "engine/render/Loft.h"

#include <algorithm>
#include <cmath>

namespace engine::primitives {

namespace {

using gfx::Vec3;

struct Point2 {
    float x, y;
};

// Needs a non-empty list sorted by z. Outside its range the nearest end section is returned
// unchanged. Between z 0 and 2 with half widths 1 and 2, z 0.5 gives t = 0.25 and a half width of
// 1.25.
LoftSection interpolate(const std::vector<LoftSection>& s, float z) {
    auto hi = std::lower_bound(s.begin(), s.end(), z, [](const LoftSection& a, float v) { return a.z < v; });
    if (hi == s.begin()) return s.front();
    if (hi == s.end()) return s.back();
    const LoftSection& a = *(hi - 1);
    const LoftSection& b = *hi;
    float t = b.z > a.z ? (z - a.z) / (b.z - a.z) : 0.0f;
    auto lerp = [t](float p, float q) { return p + (q - p) * t; };
    return {z, lerp(a.halfWidthBottom, b.halfWidthBottom), lerp(a.halfWidthTop, b.halfWidthTop),
            lerp(a.bottom, b.bottom), lerp(a.top, b.top)};
}

// The outline of one section, counter-clockwise seen from +Z looking back (x right, y up
// from the viewer at -Z): bottom edge, right side, top, left side, each corner a curve.
std::vector<Point2> outline(const LoftSection& s, float corner, int segments) {
    const Point2 corners[4] = {{s.halfWidthBottom, s.bottom},
                               {s.halfWidthTop, s.top},
                               {-s.halfWidthTop, s.top},
                               {-s.halfWidthBottom, s.bottom}};
    float height = s.top - s.bottom;
    // Keeps the rounding within the section: corner 0.6, height 1 and half widths 0.5 and 0.4 give
    // min(0.6, 0.49, 0.392) = 0.392. The next line turns a negative result into sharp corners.
    float r = std::min({corner, height * 0.49f, std::min(s.halfWidthBottom, s.halfWidthTop) * 0.98f});
    r = std::max(r, 0.0f);
    std::vector<Point2> out;
    for (int c = 0; c < 4; ++c) {
        Point2 p = corners[c], prev = corners[(c + 3) % 4], next = corners[(c + 1) % 4];
        auto toward = [&](Point2 q) {
            float dx = q.x - p.x, dy = q.y - p.y, l = std::hypot(dx, dy);
            // Stopping short of half the edge keeps the curves at its two ends from crossing. An
            // edge of no length leaves the point on the corner.
            float k = l > 1e-6f ? std::min(r / l, 0.49f) : 0.0f;
            return Point2{p.x + dx * k, p.y + dy * k};
        };
        Point2 a = toward(prev), b = toward(next);
        // A quadratic curve from a to b with the corner as its control point.
        for (int i = 0; i <= segments; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(std::max(segments, 1));
            float u = 1 - t;
            out.push_back({u * u * a.x + 2 * u * t * p.x + t * t * b.x, u * u * a.y + 2 * u * t * p.y + t * t * b.y});
        }
    }
    return out;
}

// The winding is flipped when the face normal points away from `outward`, so callers may pass
// corners in either order and only a rough direction.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    Vec3 n = gfx::cross(pb - pa, pc - pa);
    if (gfx::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

}  // namespace

MeshData loft(std::vector<LoftSection> sections, const LoftOptions& options) {
    MeshData m;
    if (sections.size() < 2) return m;
    // Sorts the function's own copy; interpolate() relies on this order.
    std::sort(sections.begin(), sections.end(), [](const LoftSection& a, const LoftSection& b) { return a.z < b.z; });
    const float z0 = sections.front().z, z1 = sections.back().z;
    // Also guards the division by z1 - z0 below. Too few sections or no length gives an empty
    // mesh.
    if (!(z1 > z0)) return m;
    // Rings where the outline changes: at each section, at least every `step`, and
    // closely across each arch so that it reads round.
    std::vector<float> zs;
    for (const LoftSection& s : sections) zs.push_back(s.z);
    // The floor keeps a zero or negative step from breaking the division below.
    const float step = std::max(options.step, 0.01f);
    // A length of 4.5 with step 1 gives 5 spans of 0.9, so 4 inner rings are added; the ends come
    // from the sections.
    const int spans = std::max(1, static_cast<int>(std::ceil((z1 - z0) / step)));
    for (int i = 1; i < spans; ++i) zs.push_back(z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(spans));
    constexpr int kArchRings = 12;
    for (const LoftArch& a : options.arches)
        for (int i = 0; i <= kArchRings; ++i)
            zs.push_back(a.z - a.radius + 2 * a.radius * static_cast<float>(i) / kArchRings);
    std::sort(zs.begin(), zs.end());
    std::vector<float> kept;
    // Drops arch rings beyond the ends and rings within 1e-3 of the last one kept, which would
    // make sliver triangles.
    for (float z : zs)
        if (z >= z0 && z <= z1 && (kept.empty() || z - kept.back() > 1e-3f)) kept.push_back(z);
    // Puts the last ring exactly at z1, even if the filter dropped z1 for lying too close to its
    // neighbour.
    if (kept.back() < z1 - 1e-3f)
        kept.push_back(z1);
    else
        kept.back() = z1;
    const int rings = static_cast<int>(kept.size());

    std::vector<LoftSection> ring(static_cast<std::size_t>(rings));
    for (int i = 0; i < rings; ++i) {
        float z = kept[static_cast<std::size_t>(i)];
        LoftSection s = interpolate(sections, z);
        for (const LoftArch& a : options.arches) {
            float dz = z - a.z;
            // Height of the arch's circle at this z: y 0.3, radius 0.4 and dz 0.24 give 0.3 + 0.32
            // = 0.62. The max means an arch can only raise the underside.
            if (std::fabs(dz) < a.radius) s.bottom = std::max(s.bottom, a.y + std::sqrt(a.radius * a.radius - dz * dz));
        }
        // Leaves 0.02 of body where an arch reaches above the top, so the outline cannot turn
        // inside out.
        s.bottom = std::min(s.bottom, s.top - 0.02f);
        ring[static_cast<std::size_t>(i)] = s;
    }

    const int segments = std::max(options.cornerSegments, 1);
    std::vector<std::vector<Point2>> outlines;
    for (const LoftSection& s : ring) outlines.push_back(outline(s, options.corner, segments));
    // Four corners of segments + 1 points each, so 4 segments give 20 for every ring.
    const auto perRing = static_cast<std::uint32_t>(outlines[0].size());

    // The side: one vertex per outline point per ring, normals accumulated from the faces.
    for (int i = 0; i < rings; ++i) {
        const LoftSection& s = ring[static_cast<std::size_t>(i)];
        for (std::uint32_t k = 0; k < perRing; ++k) {
            const Point2& p = outlines[static_cast<std::size_t>(i)][k];
            m.vertices.push_back({{p.x, p.y, s.z},
                                  {0, 0, 0},
                                  static_cast<float>(k) / static_cast<float>(perRing),
                                  (s.z - z0) / (z1 - z0)});
        }
    }
    for (int i = 0; i + 1 < rings; ++i) {
        const LoftSection& s = ring[static_cast<std::size_t>(i)];
        Vec3 centre{0, (s.bottom + s.top) * 0.5f, s.z};
        for (std::uint32_t k = 0; k < perRing; ++k) {
            std::uint32_t k2 = (k + 1) % perRing;
            std::uint32_t a = static_cast<std::uint32_t>(i) * perRing + k,
                          b = static_cast<std::uint32_t>(i) * perRing + k2;
            std::uint32_t c = a + perRing, d = b + perRing;
            // Direction from the ring's middle, flattened in z so that only the sideways part
            // decides the winding.
            Vec3 outward = m.vertices[a].position - centre;
            outward.z = 0;
            addTriangle(m, a, b, d, outward);
            addTriangle(m, a, d, c, outward);
        }
    }
    // The cross product is left unnormalised, so larger triangles weigh more in the shared normal.
    // This must run before the caps are added, or their faces would bend the side normals.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vertex& a = m.vertices[m.indices[t]];
        Vertex& b = m.vertices[m.indices[t + 1]];
        Vertex& c = m.vertices[m.indices[t + 2]];
        Vec3 n = gfx::cross(b.position - a.position, c.position - a.position);
        a.normal = a.normal + n;
        b.normal = b.normal + n;
        c.normal = c.normal + n;
    }
    // Vertices touched only by zero-area faces have no usable normal and get straight up instead.
    for (Vertex& v : m.vertices) v.normal = gfx::length(v.normal) > 1e-12f ? gfx::normalize(v.normal) : Vec3{0, 1, 0};

    // Flat caps, fanned from the middle of each end section.
    for (int end = 0; end < 2; ++end) {
        const int i = end == 0 ? 0 : rings - 1;
        const LoftSection& s = ring[static_cast<std::size_t>(i)];
        Vec3 n{0, 0, end == 0 ? -1.0f : 1.0f};
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        // The caps get their own copies of the rim vertices, as sharing the side's would smooth
        // the shading across the edge.
        m.vertices.push_back({{0, (s.bottom + s.top) * 0.5f, s.z}, n, 0.5f, 0.5f});
        for (std::uint32_t k = 0; k < perRing; ++k) {
            const Point2& p = outlines[static_cast<std::size_t>(i)][k];
            m.vertices.push_back({{p.x, p.y, s.z}, n, p.x, p.y});
        }
        // The modulo joins the last rim point back to the first, closing the fan.
        for (std::uint32_t k = 0; k < perRing; ++k)
            addTriangle(m, centre, centre + 1 + k, centre + 1 + (k + 1) % perRing, n);
    }
    return m;
}

}  // namespace engine::primitives
