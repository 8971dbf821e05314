// A loft: a solid swept along +Z through cross-sections, each a trapezoid with rounded
// corners. Vehicle bodies, fenders and glasshouses are lofts: the sections give the side
// and top outline, and arches lift the underside in a circle (wheel arches seen from the
// side). Smooth normals along the sweep, flat caps at both ends.
#pragma once

#include "engine/render/MeshData.h"

#include <vector>

namespace engine::primitives {

struct LoftSection {
    float z = 0;
    // Half the width at the underside and at the top.
    float halfWidthBottom = 0.5f, halfWidthTop = 0.5f;
    float bottom = -0.5f, top = 0.5f;
};

// The underside rises to `y + sqrt(radius² - dz²)` within `radius` of `z`.
struct LoftArch {
    float z = 0, y = 0, radius = 0.3f;
};

struct LoftOptions {
    // Corner radius of the cross-section, metres (bounded by its size).
    float corner = 0.05f;
    // Greatest distance between rings along Z (sections are interpolated in between); rings
    // also fall on every section and closely across every arch.
    float step = 0.5f;
    int cornerSegments = 4;
    std::vector<LoftArch> arches;
};

// Sections sorted by z, at least two; anything less gives an empty mesh.
MeshData loft(std::vector<LoftSection> sections, const LoftOptions& options);

}  // namespace engine::primitives
