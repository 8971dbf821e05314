// A Detour navigation mesh built with Recast from a triangle soup, in square tiles that are
// built in parallel, and the path queries agents plan with.
//
// Only triangles flagged as ground are walkable; every other triangle is an obstacle.
// Walkable ground that is roofed over everywhere and reaches no open ground (the floor
// inside a closed building box) is switched off, so no agent can spawn or path there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMesh;

// How the mesh is built. Units: metres and degrees.
struct NavMeshSettings {
    // Clearance kept from walls and obstacles.
    float agentRadius = 0.4f;
    // Headroom an agent needs.
    float agentHeight = 1.8f;
    // Highest step an agent walks up.
    float agentMaxClimb = 0.4f;
    // Steepest ground an agent walks on, in degrees (0, 90).
    float agentMaxSlope = 45.0f;
    // Voxel edge on the ground plane and voxel height.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    // Tile edge in cells; grown automatically when a large world would need too many tiles.
    int tileSize = 128;
    // Islands smaller than this (square metres) are dropped.
    float minRegionArea = 4.0f;
    // Longest polygon edge along a wall.
    float maxEdgeLength = 12.0f;
    // How far a polygon outline may stray from the voxel outline, in cells.
    float maxSimplificationError = 1.3f;
    // Switch off ground that is roofed over everywhere and reaches no open ground.
    bool dropEnclosedGround = true;
    // Build threads; 0 uses every hardware thread.
    int threads = 0;
};

struct NavMeshResult {
    std::shared_ptr<NavMesh> mesh;
    // Why the build failed; `mesh` is then null.
    std::string error;

    bool ok() const { return mesh != nullptr; }
};

// A planned route. `points` runs from the snapped start to the snapped goal (or to the
// reachable point nearest to it when `complete` is false); empty when there is no route.
struct NavPath {
    std::vector<NavPoint> points;
    bool complete = false;
};

class NavMesh {
public:
    // Builds the mesh. Rejects empty geometry, non-finite vertices, indices out of range,
    // a walkable list of the wrong length, bad settings and geometry with no walkable ground.
    // Safe to call from a worker thread.
    static NavMeshResult build(const NavGeometry& geometry, const NavMeshSettings& settings);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The point of the mesh nearest to `point` within `halfExtents` (metres on each axis).
    // The queries below share one search state: call them from one thread at a time.
    std::optional<NavPoint> findNearest(const NavPoint& point, const NavPoint& halfExtents = {2, 4, 2}) const;
    // A route from `start` to `goal` as straight-line waypoints (corners of the shortest
    // path), both ends snapped to the mesh within `halfExtents`.
    NavPath findPath(const NavPoint& start, const NavPoint& goal, const NavPoint& halfExtents = {2, 4, 2}) const;

    const NavMeshSettings& settings() const { return settings_; }
    // Tiles that hold polygons, and the polygons agents may use.
    int tileCount() const;
    int walkablePolygonCount() const;

    // The underlying Detour mesh, for the crowd.
    dtNavMesh* detourMesh() const { return mesh_; }

private:
    NavMesh() = default;

    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
};

}  // namespace engine
