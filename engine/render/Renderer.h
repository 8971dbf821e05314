// Renderer component: draws a named mesh with a named material at its object's transform
// while it is enabled and its object live. Scene data and the console set `mesh` and
// `material` by name; changing `material` at run time repaints from the next frame. A name
// that no asset carries draws nothing (mesh) or draws with "Default" (material).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/RenderAssets.h"

namespace engine {

class Registry;

class Renderer : public Component {
public:
    // Empty draws nothing.
    AssetRef<MeshAsset> mesh;
    AssetRef<MaterialAsset> material{"Default"};
    bool castShadows = true;

    void setMaterial(std::string name) { material.name = std::move(name); }
    const std::string& materialName() const { return material.name; }
};

void registerRenderer(Registry& registry);

}  // namespace engine
