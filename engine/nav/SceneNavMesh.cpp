/*
 * Gives a scene its navmesh and the service that runs it, and places collider triangles in the
 * world for that build.
 */
#include "engine/nav/SceneNavMesh.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/nav/NavSceneService.h"

namespace engine {

NavMeshResult buildSceneNavMesh(Scene& scene, const NavGeometry& staticSurfaces, const NavMeshSettings& settings) {
    NavMeshResult result;
    // Tested before the costly build; the existing service stays untouched.
    if (scene.service<NavSceneService>()) {
        result.error = "navmesh: the scene already has one";
        return result;
    }
    // No ground at all: a scene nobody walks in (bad geometry still goes on to be reported).
    const auto& ground = staticSurfaces.walkable;
    // A walkable list of the wrong length fails this comparison and goes on to build(), which
    // rejects it. An empty list with zero triangles passes, since none_of holds for an empty
    // range, and returns a null mesh without an error.
    if (ground.size() == staticSurfaces.triangleCount() &&
        std::none_of(ground.begin(), ground.end(), [](uint8_t w) { return w != 0; }))
        return result;
    result = NavMesh::build(staticSurfaces, settings);
    if (result.ok()) scene.services().emplace<NavSceneService>(result.mesh);
    return result;
}

void addWorldTriangles(NavGeometry& out, const std::vector<Vec3>& localVertices, const std::vector<uint32_t>& indices,
                       const Mat4& localToWorld, bool isGround) {
    std::vector<float> world;
    world.reserve(localVertices.size() * 3);
    for (const Vec3& v : localVertices) {
        const Vec3 w = localToWorld.transformPoint(v);
        world.insert(world.end(), {w.x, w.y, w.z});
    }
    out.addMesh(world, indices, isGround);
}

}  // namespace engine
