// How a surface looks: base colour (sRGB; alpha below 1 is see-through, blended), roughness,
// emitted light, an optional texture multiplied into the colour and a clear coat.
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
    // Built-in procedural texture by name (see TexturePatterns.h), used when `textureFile` is empty.
    std::string pattern;
    // Texture repeats across the mesh's 0..1 coordinates.
    float uvScaleU = 1, uvScaleV = 1;
    // When above 0, the texture is laid on the world instead: repeats per metre along the
    // surface's main axis, so a stretched box keeps the pattern's scale.
    float worldTile = 0;
    // With world mapping, faces looking up or down show the texture's corner (a facade's
    // plain wall, not its windows, on a roof).
    bool flatTops = false;
    // 0..1: a clear lacquer over the colour (car paint), with its own sharp highlight and
    // the sky seen in it at grazing angles.
    float clearCoat = 0;
    // Loose ground (grass, sand, gravel): a car's wheels on it raise dust.
    bool dust = false;
};

}  // namespace engine
