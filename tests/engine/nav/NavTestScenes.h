// Triangle soups for navigation tests and benchmarks.
#pragma once

#include <cmath>
#include <utility>

#include "engine/nav/NavGeometry.h"

namespace engine::navtest {

// A building footprint on the ground plane.
struct Footprint {
    float minX, minZ, maxX, maxZ;
};

// 40 x 40 m of ground centred on the origin with one closed 10 x 10 x 8 m box building
// in the middle.
constexpr Footprint kBuilding{-5, -5, 5, 5};

inline NavGeometry groundWithBuilding() {
    NavGeometry g;
    g.addQuad(-20, -20, 20, 20, 0, true);
    g.addBox({kBuilding.minX, 0, kBuilding.minZ}, {kBuilding.maxX, 8, kBuilding.maxZ});
    return g;
}

// A city: `blocks` x `blocks` blocks of `block` metres separated by `street`-wide streets,
// each block holding 2 x 2 box buildings of varied heights on ground made of 20 m squares
// (as a scene's ground colliders would be).
inline NavGeometry cityGrid(int blocks, float block = 80, float street = 20) {
    NavGeometry g;
    const float size = blocks * (block + street) + street;
    const int squares = static_cast<int>(std::ceil(size / 20));
    for (int z = 0; z < squares; ++z)
        for (int x = 0; x < squares; ++x)
            g.addQuad(x * 20.0f, z * 20.0f, std::fmin((x + 1) * 20.0f, size), std::fmin((z + 1) * 20.0f, size), 0,
                      true);
    const float half = block / 2;
    for (int bz = 0; bz < blocks; ++bz)
        for (int bx = 0; bx < blocks; ++bx) {
            const float x0 = street + bx * (block + street);
            const float z0 = street + bz * (block + street);
            for (int k = 0; k < 4; ++k) {
                const float x = x0 + (k & 1) * half + 2;
                const float z = z0 + (k >> 1) * half + 2;
                const float height = 6.0f + static_cast<float>((bx * 7 + bz * 3 + k * 5) % 20);
                g.addBox({x, 0, z}, {x + half - 4, height, z + half - 4});
            }
        }
    return g;
}

// Centre of street crossing (i, j) of a city grid.
inline NavPoint crossing(int i, int j, float block = 80, float street = 20) {
    return {street / 2 + i * (block + street), 0, street / 2 + j * (block + street)};
}

// Does the segment a-b cross the footprint (in the ground plane)? Slab test.
inline bool segmentCrosses(const NavPoint& a, const NavPoint& b, const Footprint& f) {
    float t0 = 0, t1 = 1;
    const float from[2] = {a.x, a.z}, delta[2] = {b.x - a.x, b.z - a.z};
    const float lo[2] = {f.minX, f.minZ}, hi[2] = {f.maxX, f.maxZ};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(delta[axis]) < 1e-6f) {
            if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / delta[axis];
        float tb = (hi[axis] - from[axis]) / delta[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::fmax(t0, ta);
        t1 = std::fmin(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

inline bool inside(const NavPoint& p, const Footprint& f) {
    return p.x > f.minX && p.x < f.maxX && p.z > f.minZ && p.z < f.maxZ;
}

}  // namespace engine::navtest
