/*
 * Reads the build list in one pass: first the document's outer shape, then each entry with its
 * index and scene file. Problems gather in a local list, which decides at the end whether any
 * entry is kept; a half-valid list is never returned. find then searches the entries that were
 * read.
 */
#include "engine/scene/BuildList.h"

#include <limits>
#include <map>

#include "engine/scene/JsonFile.h"

namespace engine {

BuildList BuildList::read(const ContentDir& dir, ContentProblems& problems) {
    BuildList list;
    list.file_ = dir.buildList();
    const std::string& file = list.file_;
    // Kept apart from `problems`, which may already hold problems of other files; only those found
    // here may empty this list.
    ContentProblems found;
    auto doc = readJsonFile(file, found);
    // Stays null unless "scenes" is a list, which skips the loop below. It points into `doc`, so
    // `doc` must outlive it.
    const nlohmann::json* scenes = nullptr;
    if (doc) {
        if (!doc->is_object()) {
            found.add(file, "", "expected {\"scenes\": [{\"index\": N, \"file\": PATH}, ...]}");
        } else {
            for (auto& [key, v] : doc->items()) {
                if (key != "scenes")
                    found.add(file, pointerTo("", key), "unknown key \"" + key + "\" (build.json has scenes)");
            }
            auto it = doc->find("scenes");
            if (it == doc->end())
                found.add(file, "", "build.json needs \"scenes\": [...]");
            else if (!it->is_array())
                found.add(file, "/scenes", "expected a list of {\"index\": N, \"file\": PATH}");
            else
                scenes = &*it;
        }
    }
    std::map<int, std::string> used;
    if (scenes) {
        for (size_t i = 0; i < scenes->size(); ++i) {
            const auto& e = (*scenes)[i];
            std::string at = pointerTo("/scenes", i);
            if (!e.is_object()) {
                found.add(file, at, "expected {\"index\": N, \"file\": PATH}");
                continue;
            }
            Entry entry{-1, {}, at};
            bool ok = true;
            for (auto& [key, v] : e.items()) {
                std::string here = pointerTo(at, key);
                if (key == "index") {
                    // The type test comes first because get would throw on a string. The range is
                    // tested as int64_t before narrowing to int, so 2147483648 is refused instead
                    // of wrapping. 3.0 is refused too, being a floating-point number in JSON.
                    if (!v.is_number_integer() || v.get<int64_t>() < 0 ||
                        v.get<int64_t>() > std::numeric_limits<int>::max()) {
                        found.add(file, here, "expected a build index: a whole number from 0");
                        ok = false;
                    } else {
                        entry.index = v.get<int>();
                    }
                } else if (key == "file") {
                    if (!v.is_string() || v.get<std::string>().empty()) {
                        found.add(file, here, "expected the scene file's path, from the content folder");
                        ok = false;
                    } else {
                        entry.file = dir.file(v.get<std::string>());
                        // `ok` stays true here, so an entry whose file is missing still takes part
                        // in the duplicate check. The problem empties the list in the end all the
                        // same.
                        if (!fileExists(entry.file))
                            found.add(file, here, "scene file not found: " + v.get<std::string>());
                    }
                } else {
                    found.add(file, here, "unknown key \"" + key + "\" (an entry has index, file)");
                    ok = false;
                }
            }
            if (!e.contains("index")) found.add(file, at, "an entry needs an \"index\""), ok = false;
            if (!e.contains("file")) found.add(file, at, "an entry needs a \"file\""), ok = false;
            if (!ok) continue;
            // emplace keeps the first entry of an index, so a second and a third duplicate both
            // name the first one's pointer.
            auto [it, fresh] = used.emplace(entry.index, at);
            if (!fresh) {
                found.add(file, pointerTo(at, "index"),
                          "build index " + std::to_string(entry.index) + " is already used by " + it->second);
                continue;
            }
            list.entries_.push_back(std::move(entry));
        }
    }
    if (!found.empty()) {
        problems.append(found);
        list.entries_.clear();
    }
    return list;
}

// Indices are unique after read, so the first match is the only one. The pointer leads into
// entries_ and is valid only as long as this list is.
const BuildList::Entry* BuildList::find(int index) const {
    for (auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

}  // namespace engine
