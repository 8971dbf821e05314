#include "engine/render/MeshData.h"

#include <algorithm>

namespace engine {

Bounds MeshData::bounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
    }
    return b;
}

void MeshData::append(const MeshData& other, const gfx::Mat4& transform) {
    // Normals go through the inverse transpose, which for a rotation-and-scale matrix is
    // the matrix itself with each axis divided by its squared length.
    gfx::Vec3 axes[3] = {gfx::column(transform, 0), gfx::column(transform, 1), gfx::column(transform, 2)};
    float inv2[3];
    for (int i = 0; i < 3; ++i) {
        float l2 = gfx::dot(axes[i], axes[i]);
        inv2[i] = l2 > 1e-20f ? 1.0f / l2 : 0.0f;
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position = gfx::transformPoint(transform, v.position);
        gfx::Vec3 n = v.normal;
        v.normal = gfx::normalize(axes[0] * (n.x * inv2[0]) + axes[1] * (n.y * inv2[1]) + axes[2] * (n.z * inv2[2]));
        vertices.push_back(v);
    }
    // A mirroring transform turns the winding inside out; swap two corners to keep it.
    bool mirrored = gfx::dot(gfx::cross(axes[0], axes[1]), axes[2]) < 0;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
    }
}

}  // namespace engine
