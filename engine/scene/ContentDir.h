// Where content lives: build.json, scenes/, templates/, materials.json, shapes.json and models/ under one
// root. The game's root is the source tree's content/ folder; tests use their own.
#pragma once

#include <string>

namespace engine {

struct ContentDir {
    std::string root;

    // content/ of the source tree.
    static ContentDir standard();

    std::string buildList() const { return root + "/build.json"; }
    std::string templates() const { return root + "/templates"; }
    std::string templateFile(const std::string& name) const { return templates() + "/" + name + ".json"; }
    std::string materials() const { return root + "/materials.json"; }
    std::string models() const { return root + "/models"; }
    std::string shapes() const { return root + "/shapes.json"; }
    // A path in build.json or on the command line: as given when absolute, else from the root.
    std::string file(const std::string& relative) const;
};

}  // namespace engine
