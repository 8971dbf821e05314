// content/build.json: which scene file each build index loads. Paths are relative to the
// content folder.
//
//   { "scenes": [ { "index": 0, "file": "scenes/start.json" }, ... ] }
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentProblems.h"

namespace engine {

class BuildList {
public:
    struct Entry {
        int index;
        std::string file;  // full path
        std::string pointer;
    };

    // The list of `dir`; with any problem (a duplicate index, a missing scene file...) an
    // empty list and every problem in `problems`.
    static BuildList read(const ContentDir& dir, ContentProblems& problems);

    // The scene file of that index, or null.
    const Entry* find(int index) const;
    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<Entry> entries_;
};

}  // namespace engine
