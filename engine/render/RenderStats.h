// What the last frame cost; reset at the start of every ForwardRenderer::render.
#pragma once

namespace engine {

struct RenderStats {
    // Every glDraw* call of the frame: camera passes plus the shadow pass.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    // Mesh instances drawn by the camera passes (an item seen by two cameras counts twice).
    int instances = 0;
    int shadowInstances = 0;
    // Items dropped by frustum or draw-distance culling, summed over cameras.
    int culled = 0;
    int triangles = 0;
    int cameras = 0;
    // Particle sprites drawn, summed over cameras.
    int particles = 0;
};

}  // namespace engine
