// content/materials.json: named surface looks that renderers refer to by name.
//
//   { "asphalt": { "color": [0.2, 0.2, 0.22], "roughness": 0.9 },
//     "lamp":    { "color": [1, 0.9, 0.6], "roughness": 0.3, "emissive": [2, 1.8, 1.2] } }
//
// Colours are sRGB [r, g, b] or [r, g, b, a]; emissive may exceed 1. Roughness 0..1 (0 is
// mirror-smooth, 1 fully matte); default 0.6. Emissive defaults to black. Optional
// "texture" (an image file, relative to the materials file) or "pattern" (a built-in texture,
// see render/TexturePatterns.h), "uvScale" [u, v] (its repeats) or "worldTile" (repeats per
// metre laid on the world), "flatTops" (world-laid: plain tops), "clearCoat" 0..1 (a
// lacquer over the colour) and "dust" (loose ground: wheels on it raise dust). The renderer reads the same file for the
// looks; this reader checks it and gives the names to the asset catalog. "Default" is built in.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ContentProblems.h"

namespace engine {

struct MaterialEntry {
    std::string name;
    Color color{0.8f, 0.8f, 0.8f, 1};
    float roughness = 0.6f;
    Color emissive{0, 0, 0, 1};
    std::string texture;
    std::string pattern;
    Vec2 uvScale{1, 1};
    float worldTile = 0;
    bool flatTops = false;
    float clearCoat = 0;
    bool dust = false;
};

// Every material of the file, in name order; on any problem nothing, with every problem.
std::vector<MaterialEntry> readMaterialFile(const std::string& file, ContentProblems& problems);

}  // namespace engine
