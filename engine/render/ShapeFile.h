// content/shapes.json: named meshes made from primitive parts, for what the built-in
// primitives cannot shape (car bodies, engines, rims, street furniture). Each entry is a
// loft or a list of parts merged into one mesh:
//
//   { "sedan-rear": { "loft": { "corner": 0.12, "step": 0.05,
//                               // [z, half width at the underside, at the top, underside y, top y]
//                               "sections": [[-1.9, 0.8, 0.76, -0.2, 0.4], [0.2, 0.84, 0.8, -0.2, 0.4]],
//                               "arches": [[-1.2, -0.22, 0.4]] } },   // [z, y, radius]
//     "engine-v8":  { "parts": [
//         { "box": [0.5, 0.3, 0.6], "corner": 0.03, "at": [0, 0.1, 0] },
//         { "cylinder": [0.05, 0.6], "at": [0.2, 0.3, 0], "turn": [90, 0, 0] },
//         { "sphere": 0.1 }, { "wheel": [0.35, 0.25] }, { "loft": { ... } } ] } }
//
// "at" moves a part, "turn" rotates it (degrees, Z then X then Y), "scale" sizes it; round
// parts take "segments". Problems read "file: /pointer: message".
#pragma once

#include "engine/render/MeshData.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

struct NamedMesh {
    std::string name;
    MeshData mesh;
};

// Every shape that reads without a problem; each problem is added to `errors`.
std::vector<NamedMesh> parseShapes(const nlohmann::json& doc, const std::string& source,
                                   std::vector<std::string>& errors);
std::vector<NamedMesh> readShapeFile(const std::string& path, std::vector<std::string>& errors);
// The names alone, without building the meshes (empty when the file does not parse).
std::vector<std::string> shapeNames(const std::string& path);

}  // namespace engine
