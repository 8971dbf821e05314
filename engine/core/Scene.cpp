/*
 * Builds, searches and tears down a tree of objects owned through roots_ and each object's
 * children. A top-level adopt() activates components only once start() has set runtime_; start()
 * does it for whatever is already there. destroy() marks a subtree and queues its handle, and
 * flushDestroyed() later runs the hooks, frees the objects and drops their behaviours. Name and
 * path searches walk the tree, while tag searches begin from the unordered lists in tagIndex_ and
 * use precedes() or a walk to restore hierarchy order.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// stop() comes first so that the destroy hooks run while the whole tree and the services still
// exist.
Scene::~Scene() {
    stop();
    roots_.clear();
    services_.clear();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(std::move(name));
    return adopt(std::move(o), parent);
}

Object& Scene::adopt(std::unique_ptr<Object> tree, Object* parent) {
    if (parent) return parent->adoptChild(std::move(tree));
    Object& o = *tree;
    o.parent_ = nullptr;
    roots_.push_back(std::move(tree));
    o.attachToScene(this);
    o.refreshLive(true);
    // A scene that isn't running yet leaves this to start().
    if (running()) {
        std::function<void(Object&)> activate = [&](Object& x) {
            x.updateComponentActivation();
            for (auto& ch : x.children_) activate(*ch);
        };
        activate(o);
    }
    return o;
}

void Scene::destroy(Object& object) {
    // Already marked, by itself or with an ancestor. Destroying P and then its child C queues only
    // P; C and then P queues both, and C is freed before P is torn down, so C's hooks run once.
    if (object.destroyPending_) return;
    std::function<void(Object&)> mark = [&](Object& o) {
        o.destroyPending_ = true;
        for (auto& ch : o.children_) mark(*ch);
    };
    mark(object);
    pendingDestroy_.push_back(object.handleId());
}

void Scene::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<HandleId> batch;
        // Hooks may call destroy() in turn. They fill the emptied queue while this batch is
        // walked, and the outer loop runs until nothing new arrives.
        batch.swap(pendingDestroy_);
        std::unordered_set<const Behaviour*> gone;
        for (HandleId id : batch) {
            auto* o = static_cast<Object*>(HandleTable::instance().resolve(id));
            if (!o) continue;
            std::function<void(Object&)> tearDown = [&](Object& x) {
                for (auto& c : x.components_) {
                    c->deactivateForDestroy();
                    c->onDestroy();
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) gone.insert(b);
                }
                for (auto& ch : x.children_) tearDown(*ch);
            };
            // Hooks run through the whole subtree, parents first, before any of it is freed.
            tearDown(*o);
            removeFromParent(*o);
        }
        // The behaviours in gone are freed by now, so their addresses are only compared, never
        // followed.
        if (!gone.empty())
            behaviours_.erase(
                std::remove_if(behaviours_.begin(), behaviours_.end(), [&](Behaviour* b) { return gone.count(b) > 0; }),
                behaviours_.end());
    }
}

void Scene::removeFromParent(Object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) list.erase(it);  // destroys the subtree
}

void Scene::forEachObject(const std::function<void(Object&)>& f) const {
    std::function<void(Object&)> walk = [&](Object& o) {
        f(o);
        // An index and a fresh size() each turn let f append objects; push_back would invalidate
        // iterators.
        for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

size_t Scene::objectCount() const {
    size_t count = 0;
    forEachObject([&](Object&) { ++count; });
    return count;
}

void Scene::walkLive(const std::function<bool(Object&)>& f) const {
    // Returns false from the walk as soon as `f` asks to stop.
    std::function<bool(Object&)> walk = [&](Object& o) {
        // Skips the whole subtree; true means carry on with the next sibling.
        if (!o.live_ || o.destroyPending_) return true;
        if (!f(o)) return false;
        for (auto& ch : o.children_)
            if (!walk(*ch)) return false;
        return true;
    };
    for (auto& r : roots_)
        if (!walk(*r)) return;
}

Object* Scene::findByName(std::string_view name) const {
    Object* found = nullptr;
    walkLive([&](Object& o) {
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

void Scene::tag(Object& object) {
    std::vector<Object*>& list = tagIndex_[object.tag_];
    object.taggedIn_ = this;
    // The slot lets untag() find the entry without a search.
    object.tagSlot_ = list.size();
    list.push_back(&object);
}

// Must run while tag_ still holds the tag the object was indexed under, since that picks the list.
void Scene::untag(Object& object) {
    object.taggedIn_ = nullptr;
    auto it = tagIndex_.find(std::string_view(object.tag_));
    if (it == tagIndex_.end()) return;
    std::vector<Object*>& list = it->second;
    const size_t slot = object.tagSlot_;
    if (slot >= list.size() || list[slot] != &object) return;
    // Swap with the last entry, then pop: taking A out of [A, B, C] gives [C, B], and C's slot
    // becomes 0. This is why the lists keep no order.
    list[slot] = list.back();
    list[slot]->tagSlot_ = slot;
    list.pop_back();
}

const std::vector<Object*>* Scene::tagged(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? nullptr : &it->second;
}

// Compares the two chains of ancestors where they first part. With A holding B and C, and D under
// B, D against C parts at B and C; B comes first in A's children, so D precedes C.
bool Scene::precedes(const Object& a, const Object& b) {
    if (&a == &b) return false;
    auto chain = [](const Object& o) {
        std::vector<const Object*> up;
        for (const Object* p = &o; p; p = p->parent_) up.push_back(p);
        return up;
    };
    const std::vector<const Object*> ca = chain(a), cb = chain(b);
    // Down from the top while both chains agree; an ancestor comes before its descendants.
    auto ia = ca.rbegin(), ib = cb.rbegin();
    while (ia != ca.rend() && ib != cb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == ca.rend()) return true;
    if (ib == cb.rend()) return false;
    // Siblings (or roots) in their list's order.
    const Object* parent = (*ia)->parent_;
    // A top-level object outside a scene has no list to give it an order.
    if (!parent && !(*ia)->scene_) return false;
    const auto& list = parent ? parent->children_ : (*ia)->scene_->roots_;
    for (const auto& o : list) {
        if (o.get() == *ia) return true;
        if (o.get() == *ib) return false;
    }
    return false;
}

Object* Scene::findByTag(std::string_view tag) const {
    const std::vector<Object*>* list = tagged(tag);
    if (!list) return nullptr;
    Object* found = nullptr;
    // A single pass that keeps the earliest match so far, so nothing is sorted.
    for (Object* o : *list)
        if (o->live_ && !o->destroyPending_ && (!found || precedes(*o, *found))) found = o;
    return found;
}

std::vector<Object*> Scene::findAllByTag(std::string_view tag) const {
    const std::vector<Object*>* list = tagged(tag);
    std::vector<Object*> out;
    if (!list) return out;
    for (Object* o : *list)
        if (o->live_ && !o->destroyPending_) out.push_back(o);
    // 32 live matches are still sorted; 33 take the walk.
    if (out.size() > 32) {
        // Many: one walk gives hierarchy order cheaper than sorting by chains.
        out.clear();
        walkLive([&](Object& o) {
            if (o.tag_ == tag) out.push_back(&o);
            return true;
        });
        return out;
    }
    std::sort(out.begin(), out.end(), [](const Object* a, const Object* b) { return precedes(*a, *b); });
    return out;
}

Object* Scene::findPath(std::string_view path) const {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        // Runs of slashes and slashes at either end add no part: "/A//B/" gives A and B, and "/"
        // gives none.
        if (path[i] == '/') {
            ++i;
            continue;
        }
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        parts.push_back(path.substr(i, j - i));
        i = j;
    }
    if (parts.empty()) return nullptr;
    // Depth first over every branch whose names match, so the first full match wins.
    std::function<Object*(const std::vector<std::unique_ptr<Object>>&, size_t)> search =
        [&](const std::vector<std::unique_ptr<Object>>& list, size_t depth) -> Object* {
        // With two roots named A where only the second has a child B, "/A/B" fails under the first
        // and goes on to the second.
        for (auto& o : list) {
            if (o->name_ != parts[depth] || o->destroyPending_) continue;
            if (depth + 1 == parts.size()) return o.get();
            if (Object* hit = search(o->children_, depth + 1)) return hit;
        }
        return nullptr;
    };
    return search(roots_, 0);
}

void Scene::start(Runtime& runtime) {
    // Set before activation, so objects that hooks adopt at the top level meanwhile are activated
    // too.
    runtime_ = &runtime;
    forEachObject([](Object& o) { o.updateComponentActivation(); });
}

void Scene::stop() {
    // Makes a repeated stop, or one on a scene that never started, fire no hooks.
    if (!runtime_) return;
    forEachObject([](Object& o) {
        for (auto& c : o.components_) {
            c->deactivateForDestroy();
            c->onDestroy();
        }
    });
    behaviours_.clear();
    runtime_ = nullptr;
}

// Every component raises the counter, but only behaviours are listed.
void Scene::registerComponent(Component& c) {
    ++componentsJoined_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
}

void Scene::unregisterComponent(Component&) {}

}  // namespace engine
