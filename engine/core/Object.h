// A scene object: name, tag, active flag, transform, ordered children and components.
// An object is live when it and all its ancestors are active; searches see live objects only.
// Parents own their children; the scene owns its root objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class Object {
public:
    explicit Object(std::string name = {});
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool live() const { return live_; }
    void setActive(bool active);
    void show() { setActive(true); }
    void hide() { setActive(false); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // First direct child of that name, active or not.
    Object* findChild(std::string_view name) const;
    // Moves this object under `parent` (nullptr: top level of its scene). With
    // keepWorld the world position, rotation and scale stay as they were.
    void setParent(Object* parent, bool keepWorld = true);
    // Takes ownership of a tree built apart and makes it this object's last child.
    Object& adoptChild(std::unique_ptr<Object> child);
    Object& root();
    bool isDescendantOf(const Object& other) const;

    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !live_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !live_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Calls the operation of that name, with no argument, on every behaviour of this object.
    void sendMessage(std::string_view name);

    // "/Root/Child/Leaf", by names from the top of the scene.
    std::string path() const;
    HandleId handleId() const { return handle_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Component;
    void attachToScene(Scene* scene);
    void refreshLive(bool parentLive);
    void updateComponentActivation();
    void releaseHandles();

    std::string name_;
    std::string tag_ = "Untagged";
    // Next to the transform: world queries walk parent, transform, parent...
    Object* parent_ = nullptr;
    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    HandleId handle_;
    // The scene whose tag index lists this object, and where in its tag's list.
    Scene* taggedIn_ = nullptr;
    size_t tagSlot_ = 0;
    bool active_ = true;
    bool live_ = true;
    bool destroyPending_ = false;
};

}  // namespace engine
