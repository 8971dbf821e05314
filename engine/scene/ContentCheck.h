// `drivetown check`: validates content without building anything. With no files it checks
// build.json, every scene it lists, every template in templates/ and materials.json; with
// files, each one by its kind: build.json, materials.json, a file in a templates/ folder
// (a template), anything else a scene. Component classes must be registered first.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentDir.h"

namespace engine {

// Every problem as "file: /json/pointer: message"; empty when all is valid.
std::vector<std::string> checkContent(const std::vector<std::string>& files);
std::vector<std::string> checkContent(const std::vector<std::string>& files, const ContentDir& dir);

}  // namespace engine
