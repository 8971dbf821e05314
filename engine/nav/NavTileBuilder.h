// Builds the Detour data of one navmesh tile with Recast: rasterise the triangles that
// touch the tile, filter, erode by the agent radius, partition, trace and triangulate.
// Private to engine/nav. Thread-safe: each call has its own Recast state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <recastnavigation/Recast.h>

namespace engine {

// Polygon area ids. Ground with nothing above it is open; ground under a roof, a bridge
// or an overhang is roofed. Roofed polygons that reach no open ground are switched off.
namespace NavArea {
constexpr unsigned char Open = RC_WALKABLE_AREA;
constexpr unsigned char Roofed = 1;
}  // namespace NavArea

// Polygon flags: the default query filter accepts a polygon with any flag set.
namespace NavPolyFlag {
constexpr unsigned short Walk = 1;
}

// The detour tile data, owned (freed with dtFree) unless handed to the navmesh.
struct NavTileData {
    unsigned char* data = nullptr;
    int size = 0;
    // Set when Recast failed on this tile.
    std::string error;

    NavTileData() = default;
    NavTileData(NavTileData&& other) noexcept;
    NavTileData& operator=(NavTileData&& other) noexcept;
    ~NavTileData();
    // Hands the data over (to dtNavMesh::addTile with DT_TILE_FREE_DATA).
    unsigned char* release();
};

struct NavTileInput {
    // The grid config shared by every tile; bmin/bmax/width/height are set per tile here.
    rcConfig config{};
    // World-space bounds of the tile itself, without its border.
    float tileMin[3]{};
    float tileMax[3]{};
    int tileX = 0;
    int tileZ = 0;
    const float* vertices = nullptr;
    int vertexCount = 0;
    // Triangles touching the tile (index triples into `vertices`) and their area ids.
    const std::vector<int>* triangles = nullptr;
    const std::vector<unsigned char>* areas = nullptr;
    // Metres, written into the tile for the crowd's use.
    float agentHeight = 0;
    float agentRadius = 0;
    float agentClimb = 0;
};

// An empty result (no data, no error) means the tile holds no walkable polygon.
NavTileData buildNavTile(const NavTileInput& input);

}  // namespace engine
