// A scene: the tree of objects a build index or a scene file describes, the behaviours in
// it and its services (physics world, navigation...). A scene may be built on a loader
// thread; it runs once the runtime makes it current, which activates its components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace engine {

class Behaviour;
class Runtime;

class Scene {
public:
    explicit Scene(std::string name = {}, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void setBuildIndex(int index) { buildIndex_ = index; }

    // New object at the top level, or as the last child of `parent`.
    Object& createObject(std::string name, Object* parent = nullptr);
    // Adopts a tree built apart (a template copy), at the top level or under `parent`.
    Object& adopt(std::unique_ptr<Object> tree, Object* parent = nullptr);
    // Deferred to the end of the frame; the object and its children read as gone then.
    void destroy(Object& object);

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // Depth-first over every object, active or not, in hierarchy order.
    void forEachObject(const std::function<void(Object&)>& f) const;
    // First live object with that name / tag, hierarchy order. By tag is a look-up in the
    // scene's tag index, not a walk: it costs the objects carrying the tag.
    Object* findByName(std::string_view name) const;
    Object* findByTag(std::string_view tag) const;
    std::vector<Object*> findAllByTag(std::string_view tag) const;
    // Whether `a` comes before `b` in hierarchy order (depth first, parents before children).
    static bool precedes(const Object& a, const Object& b);
    // "/A/B/C": by names from the top, first match at each level, inactive objects too.
    Object* findPath(std::string_view path) const;

    template <class T>
    T* findComponent() const {  // first on a live object, hierarchy order
        T* found = nullptr;
        walkLive([&](Object& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    ServiceSet& services() { return services_; }
    template <class T>
    T* service() const {
        return services_.find<T>();
    }

    // Running: the runtime made it current; component hooks fire from now on.
    bool running() const { return runtime_ != nullptr; }
    Runtime* runtime() const { return runtime_; }

    // Frame loop side.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    void flushDestroyed();
    // Every object of the scene, live or not, counted by walking it.
    size_t objectCount() const;
    // Grows whenever a component joins the scene, with its object or added to one already
    // there: indexes kept over the scene's components can tell when to look again.
    uint64_t componentsJoined() const { return componentsJoined_; }

private:
    friend class Runtime;
    friend class Object;
    friend class Component;
    void start(Runtime& runtime);
    void stop();
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void walkLive(const std::function<bool(Object&)>& f) const;
    void removeFromParent(Object& object);
    // The tag index: every object of the scene, by tag, in no particular order. Kept by the
    // objects themselves as they join the scene, change tag and are destroyed.
    void tag(Object& object);
    void untag(Object& object);
    const std::vector<Object*>* tagged(std::string_view tag) const;

    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::string name_;
    int buildIndex_;
    Runtime* runtime_ = nullptr;
    ServiceSet services_;  // outlives the objects: the destructor clears objects first
    // Before the roots: destroying an object takes it out of the index.
    std::unordered_map<std::string, std::vector<Object*>, TagHash, std::equal_to<>> tagIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<HandleId> pendingDestroy_;
    uint64_t componentsJoined_ = 0;
};

}  // namespace engine
