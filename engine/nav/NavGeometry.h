// The triangle soup a navmesh is built from: every static surface of a scene, each
// triangle flagged as walkable ground or as an obstacle. Obstacles (walls, roofs, props)
// are rasterised so they block agents, but no agent ever walks on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A point in world space, metres (+Y up).
struct NavPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct NavGeometry {
    // x, y, z per vertex, metres.
    std::vector<float> vertices;
    // Three vertex indices per triangle; winding does not matter.
    std::vector<uint32_t> indices;
    // One entry per triangle: non-zero marks walkable ground (roads, pavements, terrain).
    std::vector<uint8_t> walkable;

    size_t vertexCount() const { return vertices.size() / 3; }
    size_t triangleCount() const { return indices.size() / 3; }

    // Appends a mesh given as xyz floats and index triples, all its triangles flagged alike.
    void addMesh(const std::vector<float>& meshVertices, const std::vector<uint32_t>& meshIndices, bool isGround);
    // Appends a horizontal rectangle at height `y` spanning [minX, maxX] x [minZ, maxZ].
    void addQuad(float minX, float minZ, float maxX, float maxZ, float y, bool isGround);
    // Appends the six faces of an axis-aligned box from `min` to `max` as an obstacle.
    void addBox(const NavPoint& min, const NavPoint& max);
};

}  // namespace engine
