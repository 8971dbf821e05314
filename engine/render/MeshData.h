// Triangle meshes on the CPU side: what primitives and model files produce and what a GPU
// Mesh is made from. Positions in metres in the mesh's own space; normals unit length;
// triangles wound so that cross(b - a, c - a) points out of the front face.
#pragma once

#include "engine/render/RenderMath.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Vertex {
    gfx::Vec3 position;
    gfx::Vec3 normal;
    float u = 0, v = 0;
};

// Axis-aligned box in the mesh's space.
struct Bounds {
    gfx::Vec3 min, max;
    gfx::Vec3 center() const { return (min + max) * 0.5f; }
    gfx::Vec3 extent() const { return (max - min) * 0.5f; }
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    Bounds bounds() const;
    // Adds another mesh moved by `transform` (normals follow, scale allowed).
    void append(const MeshData& other, const gfx::Mat4& transform);
    void append(const MeshData& other) { append(other, gfx::Mat4{}); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
