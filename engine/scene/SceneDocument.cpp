/*
 * Reads a scene file into blueprints in stages: text, JSON tree, object shapes, then values, and
 * later builds a scene from the result. Problems collect in one local list, and reading goes on
 * past many of them so that one run reports as much as it can. A document is returned only when
 * that list is empty. Building only reads the document, so it can be done more than once. Each
 * stage reports progress within its own share of the bar.
 */
#include "engine/scene/SceneDocument.h"

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/scene/BlueprintChecker.h"
#include "engine/scene/BlueprintLimits.h"
#include "engine/scene/BlueprintReader.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/JsonTree.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

namespace {
// Where each phase ends, in proportion to the time each takes on a large scene: reading the
// file, parsing its JSON, reading the objects' shape; checking values ends at kChecked.
constexpr float kRead = 0.02f;
constexpr float kParsed = 0.5f;
constexpr float kShaped = 0.62f;
}  // namespace

std::unique_ptr<SceneDocument> SceneDocument::read(const std::string& file, TemplateLibrary& templates,
                                                   ContentProblems& problems, LoadProgress* progress) {
    // Kept apart from `problems`, whose earlier entries from the caller must not fail this scene.
    ContentProblems found;
    auto doc = std::make_unique<SceneDocument>();
    doc->file_ = file;
    // The name used when the file gives none: "scenes/garage.json" gives "garage".
    doc->name_ = std::filesystem::path(file).stem().string();
    doc->source_ = std::make_unique<BlueprintSource>();
    std::string text;
    if (readTextFile(file, text, found)) {
        if (progress) progress->report(kRead);
        std::function<void(float)> parsed;
        // Maps the parser's share onto its part of the bar: half parsed reports 0.02 + 0.48 * 0.5
        // = 0.26.
        if (progress) parsed = [progress](float share) { progress->report(kRead + (kParsed - kRead) * share); };
        doc->source_->tree = JsonTree::parse(text, file, found, parsed);
    }
    if (!doc->source_->tree) {
        problems.append(found);
        return nullptr;
    }
    if (progress) progress->report(kParsed);

    JsonRef j = doc->source_->tree->root();
    JsonRef objects;
    if (!j.isObject()) {
        found.add(file, "", "expected a scene {\"name\": ..., \"objects\": [...]}");
    } else {
        for (JsonRef v : j.children()) {
            std::string_view key = v.key();
            if (key == "name") {
                if (!v.isString())
                    found.add(file, pointerTo("", key), "expected a string");
                else
                    doc->name_ = v.str();
            } else if (key == "objects") {
                if (!v.isArray())
                    found.add(file, pointerTo("", key), "expected a list of objects");
                else
                    objects = v;
            } else {
                found.add(file, pointerTo("", key),
                          "unknown key \"" + std::string(key) + "\" (a scene has name, objects)");
            }
        }
        // Asks the file rather than `objects`, so a value of the wrong type, reported above, is
        // not also called absent.
        if (j["objects"].missing()) found.add(file, "", "a scene needs \"objects\": [...]");
    }

    // Runs even after a bad key or name above, so those problems and the objects' own come out
    // together.
    if (!objects.missing()) {
        std::vector<std::string> chain;
        BlueprintReader reader(file, templates, found, chain, doc->source_->values);
        doc->roots_.resize(objects.size());
        size_t i = 0;
        for (JsonRef o : objects.children()) {
            reader.readObject(o, pointerTo("/objects", i), doc->roots_[i]);
            doc->objectCount_ = addObjectCounts(doc->objectCount_, doc->roots_[i].objectCount);
            ++i;
            if (progress && (i & 31) == 0) progress->reportPart(kParsed, kShaped, i, objects.size());
        }
        // A scene past the object limit is not walked any further: checking it would take as
        // long as building it.
        if (checkObjectCount(doc->objectCount_, file, "/objects", "the scene", found)) {
            for (size_t k = 0; k < doc->roots_.size(); ++k)
                checkWorldBounds(doc->roots_[k], file, pointerTo("/objects", k), found);
            // Values are checked only once every object is known: a path may point forward.
            BlueprintChecker checker(templates.assets(), templates.dir(), &doc->roots_, found);
            checker.setPathsUncertain(reader.incomplete());
            for (size_t k = 0; k < doc->roots_.size(); ++k) {
                checker.checkTree(doc->roots_[k], file, doc->roots_[k]);
                // Reports after the 1st, 33rd and 65th root and so on, as k counts from 0.
                if (progress && (k & 31) == 0) progress->reportPart(kShaped, kChecked, k + 1, doc->roots_.size());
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
        // Checked between roots only, so a large root is finished first. The scene returned here
        // has no queued field values assigned yet and must not be run.
        if (progress && progress->cancelled.load(std::memory_order_relaxed)) return scene;
        scene->adopt(builder.build(root, onObject));
    }
    // Waits until every root is in the scene, so a "/..." path may name an object under a later
    // root.
    builder.assignFields();
    if (progress) progress->report(kBuilt);
    return scene;
}

}  // namespace engine
