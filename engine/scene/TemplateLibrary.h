// The templates of a content folder, each read and checked the first time it is asked for
// and kept for the rest of the run. Thread-safe: a loader thread and the main thread may ask
// at once. A template that has problems is remembered with them, so every later use reports
// the same lines.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AssetCatalog.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentProblems.h"
#include "engine/scene/Template.h"

namespace engine {

class TemplateLibrary {
public:
    explicit TemplateLibrary(ContentDir dir, const AssetCatalog& assets = AssetCatalog::instance());

    // The template named `name` (file templates/NAME.json), or null with its problems added.
    // `chain` holds the templates being read on the way here (cycle detection); the
    // caller reports a name already in it as a cycle.
    std::shared_ptr<const Template> get(const std::string& name, ContentProblems& problems,
                                        std::vector<std::string>& chain);
    std::shared_ptr<const Template> get(const std::string& name, ContentProblems& problems) {
        std::vector<std::string> chain;
        return get(name, problems, chain);
    }
    // Silent: null when missing or broken (for game code, which reports nothing).
    std::shared_ptr<const Template> find(const std::string& name);

    // Every template file's name (stem) in the folder, sorted.
    std::vector<std::string> names() const;
    // Forgets every template read so far (files changed on disk).
    void clear();

    const ContentDir& dir() const { return dir_; }
    const AssetCatalog& assets() const { return assets_; }

    // Why a name cannot be a template's (it would leave the folder); empty when fine.
    static std::string badName(std::string_view name);

private:
    struct Entry {
        std::shared_ptr<const Template> result;
        ContentProblems problems;
    };
    Entry load(const std::string& name, std::vector<std::string>& chain);

    ContentDir dir_;
    const AssetCatalog& assets_;
    std::recursive_mutex mutex_;
    std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace engine
