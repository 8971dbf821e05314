// An immutable triangle mesh for static colliders, with its Bullet bounding-volume tree
// built once and shared by every body that uses it. The navigation builder reads the same
// triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

class TriangleMesh;

struct TriangleMeshResult {
    std::shared_ptr<const TriangleMesh> mesh;
    // Set when the data cannot make a mesh; `mesh` is then null.
    std::string error;
};

class TriangleMesh {
public:
    // Vertices in metres; indices in triples, counter-clockwise or not (both faces collide).
    // Rejects an empty mesh, a count not divisible by 3, indices out of range, non-finite
    // vertices and a mesh whose triangles are all degenerate.
    static TriangleMeshResult create(std::vector<Vec3> vertices, std::vector<uint32_t> indices);

    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }

    // The shared Bullet shape (unscaled); bodies wrap it for scale.
    btBvhTriangleMeshShape* bulletShape() const { return shape_.get(); }

private:
    TriangleMesh() = default;

    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine
