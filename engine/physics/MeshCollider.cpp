/*
 * Turns inline vertices and triangles, or else a named mesh asset, into a shared TriangleMesh that
 * serves as the collider's shape. The setters store new data, drop the mesh built from the old
 * data and report the change; the next shape() call builds again and keeps the result. Named
 * meshes pass through a cache of weak references, so colliders with the same name share one mesh
 * for as long as somebody holds it. Registration exposes the fields and a check of their JSON.
 */
#include "engine/physics/MeshCollider.h"

#include <map>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
namespace {

// Meshes built from assets, shared by every collider that names them (main thread only).
std::shared_ptr<const TriangleMesh> assetMesh(const RenderAssets& assets, const std::string& name) {
    static std::map<std::string, std::weak_ptr<const TriangleMesh>, std::less<>> cache;
    static const RenderAssets* cachedFrom = nullptr;
    static unsigned cachedVersion = 0;
    // One source at a time: another RenderAssets object or a new version empties the cache, so a
    // name does not yield a mesh built from older asset data.
    if (cachedFrom != &assets || cachedVersion != assets.version()) {
        cache.clear();
        cachedFrom = &assets;
        cachedVersion = assets.version();
    }
    // The entry may outlive its mesh; when lock() finds nothing, the mesh is built again and the
    // entry overwritten.
    if (auto it = cache.find(name); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    const MeshData* data = assets.mesh(name);
    if (!data) return nullptr;
    std::vector<Vec3> vertices;
    vertices.reserve(data->vertices.size());
    for (const Vertex& v : data->vertices) vertices.push_back(v.position);
    auto built = TriangleMesh::create(std::move(vertices), data->indices).mesh;
    cache[name] = built;
    return built;
}

}  // namespace

void MeshCollider::setMesh(AssetRef<MeshAsset> mesh) {
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    built_.reset();
    changed();
}

void MeshCollider::setVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    built_.reset();
    changed();
}

void MeshCollider::setTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    built_.reset();
    changed();
}

std::shared_ptr<const TriangleMesh> MeshCollider::build() const {
    // Either list being filled selects inline data, so vertices without triangles do not fall back
    // to the named mesh.
    if (!vertices_.empty() || !triangles_.empty()) {
        std::vector<uint32_t> indices;
        indices.reserve(triangles_.size());
        for (int i : triangles_) {
            // A negative index would wrap to a huge unsigned one: -1 becomes 4294967295.
            if (i < 0) return nullptr;
            indices.push_back(static_cast<uint32_t>(i));
        }
        // Bad data yields no mesh (the scene loader has reported it already).
        return TriangleMesh::create(vertices_, std::move(indices)).mesh;
    }
    if (mesh_.empty()) return nullptr;
    Runtime* rt = runtime();
    if (const RenderAssets* assets = rt ? rt->service<RenderAssets>() : nullptr) return assetMesh(*assets, mesh_.name);
    // Without the renderer's assets (headless tools, tests) the built-in primitives remain.
    static const RenderAssets primitives;
    return assetMesh(primitives, mesh_.name);
}

std::optional<Shape> MeshCollider::shape(Vec3 scale) const {
    // A failed build leaves built_ null and is tried again on the next call. Scale travels beside
    // the mesh, so a new scale reuses the triangles already built.
    if (!built_) built_ = build();
    if (!built_) return std::nullopt;
    return MeshShape{built_, scale};
}

void registerMeshCollider(Registry& registry) {
    registry.add<MeshCollider>("MeshCollider")
        .property("mesh", &MeshCollider::mesh, &MeshCollider::setMesh)
        .property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices)
        .property("triangles", &MeshCollider::triangles, &MeshCollider::setTriangles)
        .property<bool>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .validate([](const Json& j, FieldCheck& c) {
            auto vertices = j.find("vertices");
            auto triangles = j.find("triangles");
            bool inlineData = vertices != j.end() || triangles != j.end();
            auto mesh = j.find("mesh");
            bool named = mesh != j.end() && mesh->is_string() && !mesh->get<std::string>().empty();
            if (!inlineData) {
                if (!named) c.fail("a MeshCollider needs a mesh, or vertices and triangles");
                return;
            }
            if (vertices == j.end() || triangles == j.end() || !vertices->is_array() || !triangles->is_array())
                return c.fail("inline mesh needs both vertices and triangles");
            // Failures below are reported under the triangles field; the pointer is put back
            // afterwards for whatever is checked next.
            std::string saved = c.pointer;
            c.pointer += "/triangles";
            if (triangles->empty() || triangles->size() % 3 != 0)
                c.fail("triangles must hold three vertex indices per triangle");
            // With 4 vertices, 0 to 3 pass while 4 and -1 fail. Values that are not integers are
            // passed over here, and the walk ends once c.ok() is false.
            for (size_t i = 0; i < triangles->size() && c.ok(); ++i) {
                const Json& t = (*triangles)[i];
                if (t.is_number_integer() && (t.get<int64_t>() < 0 || t.get<int64_t>() >= int64_t(vertices->size())))
                    c.fail("vertex index " + t.dump() + " is out of range (" + std::to_string(vertices->size()) +
                           " vertices)");
            }
            c.pointer = saved;
        });
}

}  // namespace engine
