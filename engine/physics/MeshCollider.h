// Mesh collider: static triangles, from a mesh asset by name (`mesh`) or given inline
// (`vertices` in metres and `triangles`, three vertex indices each, which win when given).
// Under a dynamic Rigidbody a mesh collider takes no part: moving bodies need convex shapes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderAssets.h"

namespace engine {

class Registry;
class TriangleMesh;

class MeshCollider : public Collider {
public:
    AssetRef<MeshAsset> mesh() const { return mesh_; }
    void setMesh(AssetRef<MeshAsset> mesh);
    std::vector<Vec3> vertices() const { return vertices_; }
    void setVertices(std::vector<Vec3> vertices);
    std::vector<int> triangles() const { return triangles_; }
    void setTriangles(std::vector<int> triangles);

    std::optional<Shape> shape(Vec3 scale) const override;

private:
    std::shared_ptr<const TriangleMesh> build() const;

    AssetRef<MeshAsset> mesh_;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    // Built once per change of the data, shared by rebuilds.
    mutable std::shared_ptr<const TriangleMesh> built_;
};

void registerMeshCollider(Registry& registry);

}  // namespace engine
