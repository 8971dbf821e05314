/*
 * Keeps sets of known asset names by kind and answers whether a name exists. Names arrive directly
 * or from sources, callbacks that wait until a lookup of their kind drains them into the set. The
 * shared instance registers sources for shapes, templates, clips and materials without running
 * them, so their files are read only when such a kind is first looked up. One mutex guards the
 * whole map and is held while sources run.
 */
#include "engine/scene/AssetCatalog.h"

#include <filesystem>

#include "engine/render/ShapeFile.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/MaterialFile.h"

namespace engine {

const std::vector<std::string>& primitiveMeshNames() {
    static const std::vector<std::string> names{"box",         "cylinder",   "capsule", "sphere",
                                                "capsule-low", "sphere-low", "plane",   "wheel"};
    return names;
}

AssetCatalog& AssetCatalog::instance() {
    // Never destroyed: loader threads and static destructors may still ask.
    static AssetCatalog* catalog = [] {
        auto* c = new AssetCatalog();
        ContentDir dir = ContentDir::standard();
        c->add("mesh", primitiveMeshNames());
        c->add("material", std::string("Default"));
        // The folder is captured by value, since the source can run after this function has
        // returned.
        c->addSource("mesh", [dir] { return shapeNames(dir.shapes()); });
        c->addSource("template", [dir] {
            // A missing or unreadable folder sets ec and ends the loop, which leaves the kind
            // without names from it. A file car.json gives the name car.
            std::vector<std::string> names;
            std::error_code ec;
            for (auto it = std::filesystem::directory_iterator(dir.templates(), ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
                if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
            return names;
        });
        c->addSource("clip", [dir] {
            // Only the names under "clips"; the audio module reads and checks the recipes.
            ContentProblems ignored;
            std::vector<std::string> names;
            auto doc = readJsonFile(dir.root + "/sounds.json", ignored);
            if (doc && doc->is_object() && doc->contains("clips") && (*doc)["clips"].is_object())
                for (auto& [name, recipe] : (*doc)["clips"].items()) names.push_back(name);
            return names;
        });
        c->addSource("material", [dir] {
            ContentProblems ignored;  // `drivetown check` reports the file's own problems
            std::vector<std::string> names;
            for (auto& m : readMaterialFile(dir.materials(), ignored)) names.push_back(m.name);
            return names;
        });
        return c;
    }();
    return *catalog;
}

void AssetCatalog::add(std::string_view kind, std::string name) {
    std::lock_guard lock(mutex_);
    kinds_[std::string(kind)].names.insert(std::move(name));
}

void AssetCatalog::add(std::string_view kind, const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    auto& k = kinds_[std::string(kind)];
    k.names.insert(names.begin(), names.end());
}

void AssetCatalog::addSource(std::string_view kind, Source source) {
    std::lock_guard lock(mutex_);
    kinds_[std::string(kind)].pending.push_back(std::move(source));
}

// Runs the pending sources of a kind and returns its entry, created empty for an unknown kind;
// that is why the const lookups need a mutable map. A source added after a lookup is run by the
// next one.
AssetCatalog::Kind& AssetCatalog::drain(std::string_view kind) const {
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) it = kinds_.emplace(std::string(kind), Kind{}).first;
    Kind& k = it->second;
    while (!k.pending.empty()) {
        // Taken off the list before it runs, so a source that looks up its own kind is not entered
        // again; the recursive mutex lets it call back on this thread.
        Source s = std::move(k.pending.back());
        k.pending.pop_back();
        for (auto& n : s()) k.names.insert(std::move(n));
    }
    return k;
}

bool AssetCatalog::has(std::string_view kind, std::string_view name) const {
    std::lock_guard lock(mutex_);
    const Kind& k = drain(kind);
    return k.names.find(name) != k.names.end();
}

std::vector<std::string> AssetCatalog::names(std::string_view kind) const {
    std::lock_guard lock(mutex_);
    const Kind& k = drain(kind);
    return {k.names.begin(), k.names.end()};
}

}  // namespace engine
