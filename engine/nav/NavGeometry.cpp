/*
 * Appends meshes, flat rectangles and boxes to a triangle soup held as vertices, indices and
 * walkable flags. The rectangle and box helpers only lay out corners and index triples; addMesh
 * does the appending, so index shifting and flag counting happen in one place.
 */
#include "engine/nav/NavGeometry.h"

namespace engine {

void NavGeometry::addMesh(const std::vector<float>& meshVertices, const std::vector<uint32_t>& meshIndices,
                          bool isGround) {
    // Taken before the insert, since the new indices count from the mesh's own first vertex: with
    // 4 vertices already held, index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertexCount());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    indices.reserve(indices.size() + meshIndices.size());
    for (uint32_t i : meshIndices) indices.push_back(base + i);
    walkable.resize(walkable.size() + meshIndices.size() / 3, isGround ? 1 : 0);
}

void NavGeometry::addQuad(float minX, float minZ, float maxX, float maxZ, float y, bool isGround) {
    addMesh({minX, y, minZ, maxX, y, minZ, maxX, y, maxZ, minX, y, maxZ}, {0, 2, 1, 0, 3, 2}, isGround);
}

void NavGeometry::addBox(const NavPoint& min, const NavPoint& max) {
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    std::vector<float> corners;
    // For example corner 5 (binary 101) is max.x, min.y, max.z.
    for (int i = 0; i < 8; ++i) {
        corners.push_back(i & 1 ? max.x : min.x);
        corners.push_back(i & 2 ? max.y : min.y);
        corners.push_back(i & 4 ? max.z : min.z);
    }
    addMesh(corners,
            {
                0, 2, 3, 0, 3, 1,  // -Z
                4, 5, 7, 4, 7, 6,  // +Z
                0, 4, 6, 0, 6, 2,  // -X
                1, 3, 7, 1, 7, 5,  // +X
                0, 1, 5, 0, 5, 4,  // -Y
                2, 6, 7, 2, 7, 3,  // +Y (roof)
            },
            false);
}

}  // namespace engine
