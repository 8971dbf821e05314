// The scene's one directional light (the sun) and the ambient light around it.
#pragma once

#include "engine/render/RenderMath.h"

namespace engine {

enum class ShadowMode { None, Hard, Soft };

struct DirectionalLight {
    // The way the light travels, in world space (need not be unit length).
    gfx::Vec3 direction{0.35f, -1.0f, 0.45f};
    gfx::Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    // Hard: one shadow-map test per pixel. Soft: a filtered (percentage-closer) test.
    ShadowMode shadows = ShadowMode::Soft;
    // 0 leaves shadowed surfaces fully lit, 1 removes all direct light from them.
    float shadowStrength = 1.0f;
    // Ambient light from the sky above and the ground below (sRGB).
    gfx::Color skyAmbient{0.42f, 0.5f, 0.62f, 1};
    gfx::Color groundAmbient{0.28f, 0.25f, 0.22f, 1};
};

}  // namespace engine
