/*
 * Reads templates on first request and keeps each outcome, good or bad, in a map. get passes an
 * unknown name to load, which parses the file, reads it into blueprints and runs the checks; only
 * a tree without problems becomes a shared Template.
 */
#include "engine/scene/TemplateLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/BlueprintChecker.h"
#include "engine/scene/BlueprintLimits.h"
#include "engine/scene/BlueprintReader.h"
#include "engine/scene/JsonFile.h"

namespace engine {

TemplateLibrary::TemplateLibrary(ContentDir dir, const AssetCatalog& assets) : dir_(std::move(dir)), assets_(assets) {}

std::string TemplateLibrary::badName(std::string_view name) {
    if (name.empty()) return "a template name must not be empty";
    // The first character is read only after the empty test; the dot rule also refuses "..".
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name[0] == '.')
        return "\"" + std::string(name) + "\" is not a template name (a file name in templates/, without .json)";
    return {};
}

std::shared_ptr<const Template> TemplateLibrary::get(const std::string& name, ContentProblems& problems,
                                                     std::vector<std::string>& chain) {
    // Held during the load too, so a second thread asking for the same name waits and then finds
    // the entry.
    std::lock_guard lock(mutex_);
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        Entry e = load(name, chain);
        // Stored only after load returns, so until then the chain is the one record that this
        // template is being read.
        it = cache_.emplace(name, std::move(e)).first;
    }
    problems.append(it->second.problems);
    return it->second.result;
}

std::shared_ptr<const Template> TemplateLibrary::find(const std::string& name) {
    if (!badName(name).empty()) return nullptr;
    ContentProblems ignored;
    return get(name, ignored);
}

TemplateLibrary::Entry TemplateLibrary::load(const std::string& name, std::vector<std::string>& chain) {
    Entry e;
    std::string file = dir_.templateFile(name);
    if (std::string why = badName(name); !why.empty()) {
        e.problems.add(file, "", why);
        return e;
    }
    auto source = std::make_unique<BlueprintSource>();
    source->tree = JsonTree::read(file, e.problems);
    if (!source->tree) return e;

    // On the chain only while its tree is read, so using one template twice side by side is no
    // cycle.
    chain.push_back(name);
    ObjectBlueprint root;
    BlueprintReader reader(file, *this, e.problems, chain, source->values);
    reader.readObject(source->tree->root(), "", root, 0, &name);
    chain.pop_back();

    if (!checkObjectCount(root.objectCount, file, "", "the template", e.problems)) return e;
    checkWorldBounds(root, file, "", e.problems);
    BlueprintChecker checker(assets_, dir_, nullptr, e.problems);
    checker.setPathsUncertain(reader.incomplete());
    checker.checkTree(root, file, root);
    if (!e.problems.empty()) return e;
    // Moving the source keeps the parsed tree at its heap address, so the blueprints' pointers
    // into it stay valid.
    e.result = std::make_shared<const Template>(name, file, std::move(source), std::move(root));
    return e;
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (auto it = std::filesystem::directory_iterator(dir_.templates(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file()) out.push_back(it->path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void TemplateLibrary::clear() {
    std::lock_guard lock(mutex_);
    // Templates already handed out live on through their shared pointers.
    cache_.clear();
}

}  // namespace engine
