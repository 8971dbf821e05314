#include "engine/scene/SceneDocument.h"

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SpecChecker.h"
#include "engine/scene/SpecReader.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

namespace {
// Shares of the reading phase: the file and its JSON, then the objects' shape, then values.
constexpr float kParsed = 0.2f;
constexpr float kShaped = 0.3f;
}  // namespace

std::unique_ptr<SceneDocument> SceneDocument::read(const std::string& file, TemplateLibrary& templates,
                                                   ContentProblems& problems, LoadProgress* progress) {
    ContentProblems found;
    auto doc = std::make_unique<SceneDocument>();
    doc->file_ = file;
    doc->name_ = std::filesystem::path(file).stem().string();
    doc->document_ = readJsonFile(file, found);
    if (!doc->document_) {
        problems.append(found);
        return nullptr;
    }
    if (progress) progress->report(kParsed);

    const nlohmann::json& j = *doc->document_;
    const nlohmann::json* objects = nullptr;
    if (!j.is_object()) {
        found.add(file, "", "expected a scene {\"name\": ..., \"objects\": [...]}");
    } else {
        for (auto& [key, v] : j.items()) {
            std::string at = pointerTo("", key);
            if (key == "name") {
                if (!v.is_string()) found.add(file, at, "expected a string");
                else doc->name_ = v.get<std::string>();
            } else if (key == "objects") {
                if (!v.is_array()) found.add(file, at, "expected a list of objects");
                else objects = &v;
            } else {
                found.add(file, at, "unknown key \"" + key + "\" (a scene has name, objects)");
            }
        }
        if (!j.contains("objects")) found.add(file, "", "a scene needs \"objects\": [...]");
    }

    if (objects) {
        std::vector<std::string> chain;
        SpecReader reader(file, templates, found, chain);
        doc->roots_.resize(objects->size());
        for (size_t i = 0; i < objects->size(); ++i) {
            reader.readObject((*objects)[i], pointerTo("/objects", i), doc->roots_[i]);
            doc->objectCount_ += doc->roots_[i].objectCount;
            if (progress) progress->reportPart(kParsed, kShaped, i + 1, objects->size());
        }
        // Values are checked only once every object is known: a path may point forward.
        {
            SpecChecker checker(templates.assets(), templates.dir(), &doc->roots_, found);
            checker.setPathsUncertain(reader.incomplete());
            for (size_t i = 0; i < doc->roots_.size(); ++i) {
                checker.checkTree(doc->roots_[i], file, doc->roots_[i]);
                if (progress) progress->reportPart(kShaped, kChecked, i + 1, doc->roots_.size());
            }
        }
    }
    if (!found.empty()) {
        problems.append(found);
        return nullptr;
    }
    if (progress) progress->report(kChecked);
    return doc;
}

std::unique_ptr<Scene> SceneDocument::build(int buildIndex, LoadProgress* progress) const {
    auto scene = std::make_unique<Scene>(name_, buildIndex);
    SceneBuilder builder(*scene);
    size_t made = 0;
    std::function<void()> onObject;
    if (progress)
        onObject = [&] {
            // Every 64 objects: often enough for a bar, rare enough to cost nothing.
            if ((++made & 63) == 0) progress->reportPart(kChecked, kBuilt, made, objectCount_);
        };
    for (auto& root : roots_) {
        if (progress && progress->cancelled.load(std::memory_order_relaxed)) return scene;
        scene->adopt(builder.build(root, onObject));
    }
    builder.assignFields();
    if (progress) progress->report(kBuilt);
    return scene;
}

}  // namespace engine
