// The names of the assets scene data may refer to, by kind ("material", "mesh", "clip"...),
// so the loader can reject an unknown name before anything is created. Each module fills in
// its kinds: directly with add(), or with a source that is asked once, the first time a name
// of that kind is looked up (so a module can read its file lazily). Thread-safe: scenes are
// checked on loader threads.
//
// The scene module itself provides "material" ("Default" and the names in
// content/materials.json), "mesh" (the primitives box, cylinder, capsule, sphere, plane and
// wheel), "clip" (the names under "clips" in content/sounds.json) and "template" (the files in content/templates/; the
// loader itself checks template names against the content folder it loads from).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetCatalog {
public:
    using Source = std::function<std::vector<std::string>()>;

    // The process-wide catalog, with the scene module's own sources in place.
    static AssetCatalog& instance();

    AssetCatalog() = default;
    void add(std::string_view kind, std::string name);
    void add(std::string_view kind, const std::vector<std::string>& names);
    // Asked once, on the first lookup of `kind`; its names join those added directly.
    void addSource(std::string_view kind, Source source);

    bool has(std::string_view kind, std::string_view name) const;
    std::vector<std::string> names(std::string_view kind) const;

private:
    struct Kind {
        std::set<std::string, std::less<>> names;
        std::vector<Source> pending;
    };
    Kind& drain(std::string_view kind) const;  // runs pending sources; needs the lock

    mutable std::recursive_mutex mutex_;
    mutable std::map<std::string, Kind, std::less<>> kinds_;
};

// The primitive mesh names every renderer can build.
const std::vector<std::string>& primitiveMeshNames();

}  // namespace engine
