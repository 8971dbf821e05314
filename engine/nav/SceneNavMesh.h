// Building a scene's navmesh while the scene loads.
//
// The scene loader gathers every static collider's triangles in world space (ground
// flagged walkable, everything else an obstacle) and calls buildSceneNavMesh on the thread
// that builds the scene; this adds the scene's NavSceneService, which NavAgents join when
// the scene runs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class Scene;

// Builds the navmesh and gives `scene` its navigation service. Call before the scene runs,
// once per scene. Geometry without ground triangles gives no navmesh and no error (a scene
// nobody walks in); otherwise a failure is returned with its message and agents of that
// scene stand still.
NavMeshResult buildSceneNavMesh(Scene& scene, const NavGeometry& staticSurfaces, const NavMeshSettings& settings = {});

// Appends a collider's triangles, given in its local space, placed in the world.
void addWorldTriangles(NavGeometry& out, const std::vector<Vec3>& localVertices, const std::vector<uint32_t>& indices,
                       const Mat4& localToWorld, bool isGround);

}  // namespace engine
