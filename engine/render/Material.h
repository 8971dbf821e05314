// How a surface looks: base colour (sRGB; alpha below 1 is see-through, blended), roughness,
// emitted light and an optional texture multiplied into the colour.
#pragma once

#include "engine/render/RenderMath.h"

#include <string>

namespace engine {

class Texture;

struct Material {
    std::string name;
    gfx::Color color{0.8f, 0.8f, 0.8f, 1};
    // 0 is mirror-smooth (a small, bright highlight), 1 fully matte (no highlight).
    float roughness = 0.6f;
    // Light the surface gives off by itself, added after lighting (sRGB, may exceed 1).
    gfx::Color emissive{0, 0, 0, 1};
    // Optional; not owned, must outlive every frame that draws with this material.
    const Texture* texture = nullptr;
    // Image file for `texture`, for materials defined in content; the scene renderer loads it.
    std::string textureFile;
    // Texture repeats across the mesh's 0..1 coordinates.
    float uvScaleU = 1, uvScaleV = 1;
};

}  // namespace engine
