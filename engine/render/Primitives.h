// Meshes built from primitive shapes, centred on their origin, sizes in metres. Round shapes
// take a segment count around their axis (at least 3) and, where they have one, a ring count
// from pole to pole (at least 2).
#pragma once

#include "engine/render/MeshData.h"

namespace engine::primitives {

MeshData box(gfx::Vec3 size = {1, 1, 1});
// Along +Y: the whole height from the bottom cap to the top cap.
MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Along +Y: the whole height, hemispheres included (at least the diameter).
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// In the XZ plane facing +Y; UVs run 0..1 across it.
MeshData plane(float sizeX = 10.0f, float sizeZ = 10.0f, int divisions = 1);
// A car wheel on the X axis (its axle): a tyre with bevelled shoulders and a recessed hub.
MeshData wheel(float radius = 0.35f, float width = 0.25f, int segments = 24);

}  // namespace engine::primitives
