/*
 * Checks raw vertices and indices, then builds a Bullet triangle shape that reads them in place.
 * create is the only way to get a mesh, and it returns either a finished one or an error, so no
 * half-built mesh gets out. The mesh owns the vertices, the indices, Bullet's view of them and the
 * shape, which must live and die together.
 */
#include "engine/physics/TriangleMesh.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

namespace engine {

TriangleMeshResult TriangleMesh::create(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "Bullet reads vertices as packed floats");
    if (vertices.empty() || indices.empty()) return {nullptr, "mesh has no triangles"};
    if (indices.size() % 3 != 0)
        return {nullptr, fmt::format("mesh index count {} is not a multiple of 3", indices.size())};
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!isFinite(vertices[i])) return {nullptr, fmt::format("mesh vertex {} is not finite", i)};
    bool anyArea = false;
    for (size_t i = 0; i < indices.size(); i += 3) {
        // All three indices are checked before the vertices are read below. The multiple-of-3
        // check above keeps i + k inside the list.
        for (size_t k = 0; k < 3; ++k)
            if (indices[i + k] >= vertices.size())
                return {nullptr, fmt::format("mesh index {} at {} is past the {} vertices", indices[i + k], i + k,
                                             vertices.size())};
        Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        // The cross product's length is twice the triangle's area. One triangle with area is
        // enough; degenerate ones beside it are kept.
        if (length(cross(b - a, c - a)) > 1e-9f) anyArea = true;
    }
    if (!anyArea) return {nullptr, "mesh triangles are all degenerate (no area)"};
    // Bullet's 32-bit index path reads signed ints.
    if (vertices.size() > 0x7fffffffu) return {nullptr, "mesh has too many vertices"};

    std::shared_ptr<TriangleMesh> mesh(new TriangleMesh);
    // The vectors move in before their data pointers are taken: Bullet keeps the pointers and
    // copies nothing, so neither vector may be resized afterwards.
    mesh->vertices_ = std::move(vertices);
    mesh->indices_ = std::move(indices);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh->indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(mesh->vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices_.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    mesh->arrays_->addIndexedMesh(part, PHY_INTEGER);
    mesh->shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays_.get(), true, true);
    return {std::move(mesh), {}};
}

// Defined here, where the Bullet types are complete, as unique_ptr needs to delete them. Members
// go in reverse order, so the shape is destroyed before the arrays it reads.
TriangleMesh::~TriangleMesh() = default;

}  // namespace engine
