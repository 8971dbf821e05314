#include "engine/core/ChildPositions.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

bool ChildPositions::update(const Object* root) {
    static const std::vector<std::unique_ptr<Object>> kNone;
    const auto& children = root ? root->children() : kNone;
    // Stamps only grow, and a new object gets one above every earlier stamp, so the highest
    // one changes with any move, and a child in the place of another changes a pointer or it.
    uint64_t version = root ? root->transform().worldVersion() : 0;
    bool same = children.size() == children_.size();
    for (size_t i = 0; i < children.size(); ++i) {
        version = std::max(version, children[i]->transform().ownStamp());
        same = same && children[i].get() == children_[i];
    }
    if (same && version == version_) return false;
    children_.clear();
    points_.clear();
    for (const auto& child : children) {
        children_.push_back(child.get());
        points_.push_back(child->transform().position());
    }
    version_ = version;
    return true;
}

}  // namespace engine
