// Where content lives: build.json, scenes/, templates/, materials.json, shapes.json and
// sounds.json under one root. The game finds its root once at start (findContent); tests use
// their own roots.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentDir {
    std::string root;

    // The game's content: the root given to useAsStandard, else the first folder that
    // findContent("") finds (empty when none holds content).
    static ContentDir standard();
    // Makes `dir` what standard() answers for the rest of the run; call before any load.
    static void useAsStandard(ContentDir dir);

    std::string buildList() const { return root + "/build.json"; }
    std::string templates() const { return root + "/templates"; }
    std::string templateFile(const std::string& name) const { return templates() + "/" + name + ".json"; }
    std::string materials() const { return root + "/materials.json"; }
    std::string sounds() const { return root + "/sounds.json"; }
    std::string shapes() const { return root + "/shapes.json"; }
    // The table of shown texts in `language` (keyed by the Russian texts of the scenes).
    std::string textTable(const std::string& language) const { return root + "/text/" + language + ".json"; }
    // A path in build.json or on the command line: as given when absolute, else from the root.
    std::string file(const std::string& relative) const;
};

// Where the game looked for its content and what it found. A folder holds content when it
// has a build.json.
struct ContentSearch {
    std::string found;               // empty: none of the folders tried holds content
    std::vector<std::string> tried;  // in the order they were tried
};

// Looks, in order, in `dataDir` (the --data-dir flag; skipped when empty), in
// $DRIVETOWN_DATA_DIR, in the installed share/games/drivetown beside the program, then in a
// content/ folder of the source tree above the program (development builds). No folder is
// fixed at build time.
ContentSearch findContent(const std::string& dataDir);

}  // namespace engine
