// Object paths in scene data: "/A/B/C" from the top of the scene, "./B/C" (or ".") from the
// root of the template or top-level object the value is written in. At each level the first
// object of that name is tried first; the search goes depth first through every branch whose
// names match, so the first full match in hierarchy order wins (as Scene::findPath does).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Object;

struct ObjectPath {
    enum class Kind { Empty, Absolute, Relative, Invalid };
    Kind kind = Kind::Invalid;
    std::vector<std::string_view> parts;  // names below the start; views into the text

    static ObjectPath parse(std::string_view text);
};

template <class T>
const T& nodeOf(const T& n) {
    return n;
}
template <class T>
const T& nodeOf(const std::unique_ptr<T>& p) {
    return *p;
}

// Depth-first search below a start, over any tree: `childrenOf(node)` gives a list of nodes
// (values or unique pointers), `name(node)` a name.
template <class Node, class Children, class Name, class ChildrenOf>
const Node* findBelow(const std::vector<std::string_view>& parts, size_t depth, const Children& list, const Name& name,
                      const ChildrenOf& childrenOf) {
    for (auto& item : list) {
        const Node& n = nodeOf(item);
        if (name(n) != parts[depth]) continue;
        if (depth + 1 == parts.size()) return &n;
        if (const Node* hit = findBelow<Node>(parts, depth + 1, childrenOf(n), name, childrenOf)) return hit;
    }
    return nullptr;
}

// The object `path` names below `start` ("." is `start` itself), or null.
Object* findRelative(Object& start, const ObjectPath& path);

}  // namespace engine
