// One scene file, read and checked in full: every problem is known before any object
// exists, and a document that has any is never built. A checked document builds a scene
// that is not yet running (no component hook fires until the runtime makes it current).
//
//   { "name": "Garage", "objects": [ {object or template instance}, ... ] }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ContentProblems.h"
#include "engine/scene/LoadProgress.h"
#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class Scene;
class TemplateLibrary;

class SceneDocument {
public:
    // Progress while reading and checking runs up to this; building takes it to kBuilt.
    static constexpr float kChecked = 0.75f;
    static constexpr float kBuilt = 0.88f;

    // The checked document, or null with every problem added to `problems`.
    static std::unique_ptr<SceneDocument> read(const std::string& file, TemplateLibrary& templates,
                                               ContentProblems& problems, LoadProgress* progress = nullptr);

    // A new scene holding the document's objects with their fields set. When `progress` is
    // cancelled part way, what was built so far is returned for the caller to discard.
    std::unique_ptr<Scene> build(int buildIndex = -1, LoadProgress* progress = nullptr) const;

    const std::string& file() const { return file_; }
    const std::string& name() const { return name_; }
    size_t objectCount() const { return objectCount_; }
    const std::vector<ObjectBlueprint>& roots() const { return roots_; }

private:
    std::string file_;
    std::string name_;
    std::unique_ptr<BlueprintSource> source_;  // the blueprints point into it
    std::vector<ObjectBlueprint> roots_;
    size_t objectCount_ = 0;
};

}  // namespace engine
