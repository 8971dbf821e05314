/*
 * Keeps meshes and materials in two maps keyed by name, seeded with built-ins by the constructor
 * and extended from shape files, material files or direct calls. A materials file goes from
 * loadMaterials to parseMaterials, which checks each entry and hands the good ones to addMaterial.
 * Every insertion passes through addMesh or addMaterial, which raise one shared version counter.
 * Problems go into the caller's error list, and a bad material entry does not stop the ones after
 * it. There is no locking, so additions must finish before other threads look names up.
 */
#include "engine/render/RenderAssets.h"

#include "engine/render/Primitives.h"
#include "engine/render/ShapeFile.h"
#include "engine/render/TexturePatterns.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Guards the indexing and get<float>() calls that follow it; both size limits are inclusive.
bool finiteArray(const nlohmann::json& j, std::size_t minSize, std::size_t maxSize) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    for (const auto& e : j)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    return true;
}

}  // namespace

// Built-ins take the same path as loaded assets, so eight meshes and one material leave version()
// at 9, and a later asset of the same name replaces them.
RenderAssets::RenderAssets() {
    addMesh("box", primitives::box());
    addMesh("sphere", primitives::sphere());
    addMesh("cylinder", primitives::cylinder());
    addMesh("capsule", primitives::capsule());
    // For the many small round parts of people: a crowd of them stays cheap to draw.
    addMesh("capsule-low", primitives::capsule(0.5f, 2.0f, 12, 6));
    // 14 x 10 x 2 = 280 triangles against 24 x 16 x 2 = 768 for "sphere", counting the zero-area
    // ones at the poles.
    addMesh("sphere-low", primitives::sphere(0.5f, 14, 10));
    addMesh("plane", primitives::plane());
    addMesh("wheel", primitives::wheel());
    // Renderer's material field starts out as "Default", so this entry has to exist before any
    // file is loaded.
    Material fallback;
    fallback.name = "Default";
    addMaterial(fallback);
}

// The map keeps ownership. The pointer survives adding other names, but replacing this name
// destroys the mesh it points to.
const MeshData* RenderAssets::mesh(std::string_view name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second.get();
}

const Material* RenderAssets::material(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

// Kinds are compared by their text, and an unknown kind counts as not found.
bool RenderAssets::has(std::string_view kind, std::string_view name) const {
    if (kind == MeshAsset::kName) return mesh(name) != nullptr;
    if (kind == MaterialAsset::kName) return material(name) != nullptr;
    return false;
}

// Names come out sorted, since the map is ordered by key.
std::vector<std::string> RenderAssets::meshNames() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : meshes_) out.push_back(name);
    return out;
}

std::vector<std::string> RenderAssets::materialNames() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : materials_) out.push_back(name);
    return out;
}

void RenderAssets::addMesh(const std::string& name, MeshData mesh) {
    meshes_[name] = std::make_unique<MeshData>(std::move(mesh));
    ++version_;
}

void RenderAssets::addMaterial(Material material) {
    // Copied first because the next statement moves the material away, name included.
    std::string name = material.name;
    materials_[name] = std::make_unique<Material>(std::move(material));
    ++version_;
}

void RenderAssets::loadShapes(const std::string& path, std::vector<std::string>& errors) {
    // Whatever shapes the reader returns are added, even if it also reported errors.
    for (NamedMesh& shape : readShapeFile(path, errors)) addMesh(shape.name, std::move(shape.mesh));
}

void RenderAssets::loadMaterials(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot open the materials file");
        return;
    }
    // The false turns exceptions off: a syntax error yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(path + ": not valid JSON");
        return;
    }
    // For "assets/cars.json" the base folder is "assets", so texture "a.png" becomes
    // "assets/a.png".
    parseMaterials(doc, path, std::filesystem::path(path).parent_path().string(), errors);
}

void RenderAssets::parseMaterials(const nlohmann::json& doc, const std::string& source, const std::string& baseFolder,
                                  std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(source + ": /: expected an object of materials by name");
        return;
    }
    for (const auto& [name, def] : doc.items()) {
        const std::string at = source + ": /" + name;
        if (!def.is_object()) {
            errors.push_back(at + ": expected an object");
            continue;
        }
        Material m;
        m.name = name;
        // Stays true only if every property passes. Checking goes on after a problem so that one
        // load reports them all.
        bool ok = true;
        for (const auto& [key, value] : def.items()) {
            // A named copy: clang 14 cannot capture a structured binding.
            const std::string& field = key;
            auto problem = [&](const std::string& message) {
                errors.push_back(at + "/" + field + ": " + message);
                ok = false;
            };
            if (key == "color" || key == "emissive") {
                if (!finiteArray(value, 3, 4)) {
                    problem("expected [r, g, b] of finite numbers");
                    continue;
                }
                // This sets alpha back to 1, yet "opacity" is not lost: nlohmann::json keeps
                // object keys sorted, so "color" is handled before "opacity" whatever their order
                // in the file.
                Color c{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1};
                // There is no upper limit, because emissive may exceed 1.
                if (c.r < 0 || c.g < 0 || c.b < 0) {
                    problem("colour values must not be negative");
                    continue;
                }
                (key == "color" ? m.color : m.emissive) = c;
            } else if (key == "opacity") {
                // Below 1 the surface is see-through (drawn after the opaque ones, blended).
                if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                    problem("expected a number in 0..1");
                else
                    m.color.a = value.get<float>();
            } else if (key == "roughness") {
                if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                    problem("expected a number in 0..1");
                else
                    m.roughness = value.get<float>();
            } else if (key == "texture") {
                // Only the path is built here; the image is not opened, so a missing file raises
                // no error at this point. An absolute path replaces baseFolder.
                if (!value.is_string() || value.get<std::string>().empty())
                    problem("expected an image file name");
                else
                    m.textureFile = (std::filesystem::path(baseFolder) / value.get<std::string>()).string();
            } else if (key == "pattern") {
                if (!value.is_string() || !isTexturePattern(value.get<std::string>())) {
                    std::string known;
                    for (std::string_view n : texturePatternNames())
                        known += (known.empty() ? "" : ", ") + std::string(n);
                    problem("expected one of the built-in patterns (" + known + ")");
                } else {
                    m.pattern = value.get<std::string>();
                }
            } else if (key == "worldTile") {
                if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0)
                    problem("expected a number of repeats per metre above 0");
                else
                    m.worldTile = value.get<float>();
            } else if (key == "flatTops") {
                if (!value.is_boolean())
                    problem("expected true or false");
                else
                    m.flatTops = value.get<bool>();
            } else if (key == "dust") {
                if (!value.is_boolean())
                    problem("expected true or false");
                else
                    m.dust = value.get<bool>();
            } else if (key == "clearCoat") {
                if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                    problem("expected a number in 0..1");
                else
                    m.clearCoat = value.get<float>();
            } else if (key == "uvScale") {
                // Unlike worldTile, zero and negative values are accepted.
                if (!finiteArray(value, 2, 2))
                    problem("expected [u, v] of finite numbers");
                else
                    m.uvScaleU = value[0].get<float>(), m.uvScaleV = value[1].get<float>();
            } else {
                // A misspelt key is an error like any other, so it keeps the whole material out.
                problem("unknown material property");
            }
        }
        // A rejected entry leaves an earlier material of the same name in place.
        if (ok) addMaterial(std::move(m));
    }
}

}  // namespace engine
