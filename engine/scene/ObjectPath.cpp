/*
 * Splits path text into a kind and a list of names, then follows those names down an object tree.
 * The names are views, so the text passed in must outlive the parsed path.
 */
#include "engine/scene/ObjectPath.h"

#include "engine/core/Object.h"

namespace engine {

ObjectPath ObjectPath::parse(std::string_view text) {
    ObjectPath p;
    if (text.empty()) {
        p.kind = Kind::Empty;
        return p;
    }
    size_t i;
    if (text[0] == '/') {
        p.kind = Kind::Absolute;
        i = 1;
    } else if (text == ".") {
        p.kind = Kind::Relative;
        return p;
    } else if (text.substr(0, 2) == "./") {
        p.kind = Kind::Relative;
        i = 2;
    } else {
        return p;  // invalid
    }
    while (i < text.size()) {
        size_t j = text.find('/', i);
        if (j == std::string_view::npos) j = text.size();
        // Empty names are dropped, so "/A//B/" gives A and B.
        if (j > i) p.parts.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    // A lone "/" names no object, whereas "./" without names is kept and means the start itself.
    if (p.kind == Kind::Absolute && p.parts.empty()) p.kind = Kind::Invalid;
    return p;
}

Object* findRelative(Object& start, const ObjectPath& path) {
    if (path.kind != ObjectPath::Kind::Relative) return nullptr;
    if (path.parts.empty()) return &start;
    auto childrenOf = [](const Object& o) -> const auto& { return o.children(); };
    auto name = [](const Object& o) -> const std::string& { return o.name(); };
    return const_cast<Object*>(findBelow<Object>(path.parts, 0, start.children(), name, childrenOf));
}

}  // namespace engine
