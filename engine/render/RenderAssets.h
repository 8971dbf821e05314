// The named meshes and materials that scene data refers to: built-in primitives and
// materials read from a materials file. CPU side only (no GL), so
// headless runs and loader threads can check names; the scene renderer makes the GPU copies.
//
// Add assets at start-up, before scenes load: lookups may then run on any thread.
//
// Materials file (JSON), one entry per material name, every key optional:
//   { "CarRed": { "color": [0.8, 0.1, 0.1],     // sRGB 0..1, optional 4th value ignored
//                 "roughness": 0.3,             // 0 smooth .. 1 matte
//                 "emissive": [0, 0, 0],        // light given off, sRGB, may exceed 1
//                 "texture": "textures/a.png",  // relative to the materials file
//                 "pattern": "asphalt",         // or a built-in texture (TexturePatterns.h)
//                 "uvScale": [4, 4],            // texture repeats
//                 "worldTile": 0.25,            // or repeats per metre, laid on the world
//                 "flatTops": false,            // world-laid: plain tops (facades)
//                 "clearCoat": 1 } }            // lacquer over the colour, 0..1
#pragma once

#include "engine/core/FieldTraits.h"
#include "engine/core/Service.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Asset kinds for registered fields: AssetRef<MeshAsset>, AssetRef<MaterialAsset>.
struct MeshAsset {
    static constexpr const char* kName = "mesh";
    static constexpr const char* kDescription = "mesh name";
};
struct MaterialAsset {
    static constexpr const char* kName = "material";
    static constexpr const char* kDescription = "material name";
};

class RenderAssets : public Service {
public:
    // Built-in meshes: "box" (1 m cube), "sphere" (1 m across), "cylinder" and "capsule"
    // (1 m across, 2 m tall, along Y), "plane" (10 m square facing +Y), "wheel" (0.35 m
    // radius, 0.25 m wide, axle along X). Built-in material: "Default" (light grey).
    RenderAssets();

    const MeshData* mesh(std::string_view name) const;
    const Material* material(std::string_view name) const;
    bool has(std::string_view kind, std::string_view name) const;
    std::vector<std::string> meshNames() const;
    std::vector<std::string> materialNames() const;

    // Adding under an existing name replaces that asset.
    void addMesh(const std::string& name, MeshData mesh);
    void addMaterial(Material material);

    // A shapes file (ShapeFile.h): its meshes by name; problems as "file: /pointer: message".
    void loadShapes(const std::string& path, std::vector<std::string>& errors);
    // A materials file as described above; problems read "file: /pointer: message".
    void loadMaterials(const std::string& path, std::vector<std::string>& errors);
    // The same from parsed JSON; texture paths are taken relative to `baseFolder`.
    void parseMaterials(const nlohmann::json& doc, const std::string& source, const std::string& baseFolder,
                        std::vector<std::string>& errors);

    // Changes whenever an asset is added or replaced, so GPU copies can be refreshed.
    unsigned version() const { return version_; }

private:
    std::map<std::string, std::unique_ptr<MeshData>, std::less<>> meshes_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
    unsigned version_ = 0;
};

}  // namespace engine
