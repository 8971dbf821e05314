/*
 * Checks the field values in a tree of object blueprints, including the object paths, component
 * references and asset names they hold. checkTree walks the nodes, checkValues runs each field's
 * own check, and that check can call back into object, component or asset through refs, where find
 * resolves the paths. root_ and ownFile_ carry the state of the walk: where relative paths start,
 * and whether the tree belongs to the file being checked or to a template instanced in it.
 * checkTree puts both back before it returns.
 */
#include "engine/scene/BlueprintChecker.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {

namespace {

template <class List>
const ObjectBlueprint* findIn(const List& list, const ObjectPath& path) {
    auto childrenOf = [](const ObjectBlueprint& s) -> const std::vector<ObjectBlueprint>& {
        return contentOf(s).children;
    };
    auto name = [](const ObjectBlueprint& s) -> const std::string& { return s.name; };
    return findBelow<ObjectBlueprint>(path.parts, 0, list, name, childrenOf);
}

}  // namespace

BlueprintChecker::BlueprintChecker(const AssetCatalog& assets, const ContentDir& templates,
                                   const std::vector<ObjectBlueprint>* sceneRoots, ContentProblems& problems)
    : assets_(assets), templates_(templates), sceneRoots_(sceneRoots), problems_(problems) {}

bool BlueprintChecker::checkValues(const std::vector<FieldValue>& fields, const std::string& at,
                                   const std::string& file) {
    std::vector<Problem> found;
    bool typed = true;
    for (auto& f : fields) {
        // The first pass has no pointer and no problem list, so a good value costs no string
        // building.
        FieldCheck quick;
        quick.refs = this;
        f.field->check(*f.value, quick);
        if (quick.ok()) continue;
        // Checks are pure: run again with the pointer, made only for values that fail.
        FieldCheck c;
        c.pointer = pointerTo(at, f.field->name);
        c.problems = &found;
        c.refs = this;
        f.field->check(*f.value, c);
        // Only a value of the wrong kind keeps the class validator from running.
        FieldCheck kind;
        // Without refs, paths and assets are not looked up, so a path to a missing object is
        // reported by the pass above yet still counts as typed.
        f.field->check(*f.value, kind);
        if (!kind.ok()) typed = false;
    }
    problems_.addAll(file, found);
    return typed;
}

void BlueprintChecker::checkTree(const ObjectBlueprint& node, const std::string& file, const ObjectBlueprint& root) {
    const ObjectBlueprint* savedRoot = root_;
    if (node.instanceOf) {
        // Overrides speak the instance's language: "." is the instance's root.
        root_ = &node;
        for (auto& o : node.overrides)
            for (auto& c : o.components) checkValues(c.fields, c.pointer, file);
        root_ = savedRoot;
        // Only with a scene at hand is the template's tree walked as well, since its absolute
        // paths depend on the scene holding it. With ownFile_ off, its asset names, relative paths
        // and class validators are passed over.
        if (sceneRoots_) {
            bool savedOwn = ownFile_;
            ownFile_ = false;
            const Template& t = *node.instanceOf;
            checkTree(t.root(), t.file(), t.root());
            ownFile_ = savedOwn;
        }
        return;
    }
    root_ = &root;
    for (auto& c : node.components) {
        if (!c.type) continue;
        bool typed = checkValues(c.fields, c.pointer, file);
        // The validator gets the whole component as JSON, so it runs only when each field had the
        // right kind.
        if (ownFile_ && typed && c.type->validate && c.node.isObject()) {
            std::vector<Problem> found;
            FieldCheck check;
            check.pointer = c.pointer;
            check.problems = &found;
            check.refs = this;
            c.type->validate(c.node.toJson(), check);
            problems_.addAll(file, found);
        }
    }
    for (auto& child : node.children) checkTree(child, file, root);
    root_ = savedRoot;
}

// Resolves a path to a blueprint. Null does not always mean a reported problem: an empty path, an
// absolute one with no scene, or a relative one inside an instanced template gives null in
// silence.
const ObjectBlueprint* BlueprintChecker::find(const std::string& text, FieldCheck& c) {
    ObjectPath path = ObjectPath::parse(text);
    switch (path.kind) {
        case ObjectPath::Kind::Empty:
            return nullptr;
        case ObjectPath::Kind::Invalid:
            if (ownFile_)
                c.fail("\"" + text +
                       "\" is not a path: start it with \"/\" (from the top of the scene) or \".\" "
                       "(from the template's root)");
            return nullptr;
        case ObjectPath::Kind::Absolute: {
            if (!sceneRoots_) return nullptr;
            const ObjectBlueprint* s = findIn(*sceneRoots_, path);
            if (!s && !pathsUncertain_) c.fail("no object at \"" + text + "\"");
            return s;
        }
        case ObjectPath::Kind::Relative: {
            if (!ownFile_ || !root_) return nullptr;
            // No parts means the root itself; otherwise the search begins at its children, so the
            // root's own name is not part of the path.
            const ObjectBlueprint* s = path.parts.empty() ? root_ : findIn(contentOf(*root_).children, path);
            if (!s && !pathsUncertain_) c.fail("no object at \"" + text + "\"");
            return s;
        }
    }
    return nullptr;
}

void BlueprintChecker::object(const std::string& path, FieldCheck& c) { find(path, c); }

void BlueprintChecker::component(const std::string& path, const std::function<bool(const Component&)>& matches,
                                 const std::string& wanted, FieldCheck& c) {
    const ObjectBlueprint* s = find(path, c);
    if (!s) return;
    // One match is enough. The test runs on the type's prototype, so no component has to be
    // created for it.
    for (auto& comp : contentOf(*s).components)
        if (comp.type && matches(comp.type->prototype())) return;
    if (!pathsUncertain_) c.fail("object \"" + path + "\" has no " + wanted);
}

void BlueprintChecker::asset(std::string_view kind, const std::string& name, FieldCheck& c) {
    if (!ownFile_) return;
    if (kind == "template") {
        // Only that it exists: the template's own problems are reported when it is read.
        if (!TemplateLibrary::badName(name).empty() || !fileExists(templates_.templateFile(name)))
            c.fail("unknown template \"" + name + "\" (no file " + templates_.templateFile(name) + ")");
        return;
    }
    if (!assets_.has(kind, name)) c.fail("unknown " + std::string(kind) + " \"" + name + "\"");
}

}  // namespace engine
