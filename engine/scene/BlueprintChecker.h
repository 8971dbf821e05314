// Checks the field values of read object trees: each value's type (FieldInfo::check), the
// objects and components its paths name, the assets it names, and each class's own
// validator. Paths are looked up in the trees themselves, so nothing needs to be built.
//
// A template is checked once when it is read, without a scene: its relative paths and asset
// names. When a scene uses it, its absolute paths are checked against that scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/scene/AssetCatalog.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentProblems.h"
#include "engine/scene/ObjectBlueprint.h"

namespace engine {

class BlueprintChecker : public RefChecker {
public:
    // `sceneRoots`: the scene's top-level objects; null checks a template on its own.
    // Template names in values ("template" assets) are looked up in `templates`.
    BlueprintChecker(const AssetCatalog& assets, const ContentDir& templates,
                     const std::vector<ObjectBlueprint>* sceneRoots, ContentProblems& problems);

    // Checks everything written in `file` under `node`, whose relative paths start at `root`
    // (the template's root, or the top-level object). With a scene, also checks the absolute
    // paths inside the templates it uses.
    void checkTree(const ObjectBlueprint& node, const std::string& file, const ObjectBlueprint& root);
    // Some objects could not be read: a path that finds nothing is not reported then, as it
    // may well lead into them.
    void setPathsUncertain(bool uncertain) { pathsUncertain_ = uncertain; }

    void object(const std::string& path, FieldCheck& c) override;
    void component(const std::string& path, const std::function<bool(const Component&)>& matches,
                   const std::string& wanted, FieldCheck& c) override;
    void asset(std::string_view kind, const std::string& name, FieldCheck& c) override;

private:
    // True when every value had the right type.
    bool checkValues(const std::vector<FieldValue>& fields, const std::string& at, const std::string& file);
    // The blueprint a path names; null when missing (reported) or not checked here.
    const ObjectBlueprint* find(const std::string& path, FieldCheck& c);

    const AssetCatalog& assets_;
    const ContentDir& templates_;
    const std::vector<ObjectBlueprint>* sceneRoots_;
    ContentProblems& problems_;
    const ObjectBlueprint* root_ = nullptr;
    // False inside a template the scene uses: its own checks were made when it was read.
    bool ownFile_ = true;
    bool pathsUncertain_ = false;
};

}  // namespace engine
