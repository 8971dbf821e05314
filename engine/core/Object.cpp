/*
 * Runs the object tree: ownership, tags, liveness, components and messages. A parent or the
 * scene's root list owns each attached object, and moving one transfers that ownership. An object
 * is live when it and all its ancestors are active, and changes to this flow down the tree and
 * refresh component activation on the way. Joining a scene registers components and tags for the
 * whole subtree before anything is activated.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {
    handle_ = HandleTable::instance().allocate(this);
}

Object::~Object() {
    // Components go before children, each releasing its own handle.
    components_.clear();
    children_.clear();
    if (taggedIn_) taggedIn_->untag(*this);
    // Released last, so that references to this object still resolve while its components and
    // children are being destroyed.
    HandleTable::instance().release(handle_);
}

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    Scene* indexed = taggedIn_;
    // Removed while tag_ still holds the old value and added again after the change, so the scene
    // sees the right tag in both calls.
    if (indexed) indexed->untag(*this);
    tag_ = std::move(tag);
    if (indexed) indexed->tag(*this);
}

// Looks at direct children only and returns the first match.
Object* Object::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

Object& Object::adoptChild(std::unique_ptr<Object> child) {
    Object& c = *child;
    c.parent_ = this;
    c.transform_.reparented();
    children_.push_back(std::move(child));
    // The subtree joins the scene before its liveness is refreshed, so components are registered
    // by the time they activate.
    if (scene_) c.attachToScene(scene_);
    c.refreshLive(live_);
    // refreshLive stops where the flag is unchanged, so this walk reaches the components it
    // skipped.
    if (scene_ && scene_->running()) {
        // Components of a freshly adopted tree activate now (awake for live behaviours).
        std::function<void(Object&)> activate = [&](Object& o) {
            o.updateComponentActivation();
            for (auto& ch : o.children_) activate(*ch);
        };
        activate(c);
    }
    return c;
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // An object without a parent counts as having a live one.
    refreshLive(parent_ ? parent_->live_ : true);
}

void Object::refreshLive(bool parentLive) {
    bool live = active_ && parentLive;
    // Descendants depend on this flag alone from here up, so an unchanged value means the subtree
    // needs no visit.
    if (live == live_) return;
    live_ = live;
    updateComponentActivation();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshLive(live_);
}

void Object::updateComponentActivation() {
    // By index: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->refreshActivation();
}

Component& Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // Without a scene the component just waits; attachToScene registers it later.
    if (scene_) {
        scene_->registerComponent(c);
        c.refreshActivation();
    }
    return c;
}

void Object::attachToScene(Scene* scene) {
    scene_ = scene;
    if (taggedIn_ != scene) {
        if (taggedIn_) taggedIn_->untag(*this);
        if (scene) scene->tag(*this);
    }
    if (scene)
        for (auto& c : components_) scene->registerComponent(*c);
    for (auto& ch : children_) ch->attachToScene(scene);
}

void Object::setParent(Object* parent, bool keepWorld) {
    // Refuses a move under itself or a descendant, which would make the tree a loop.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    if (parent && parent->scene_ != scene_) return;
    // World values are read before the links change, as they depend on the old parent.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scl = transform_.lossyScale();

    std::unique_ptr<Object> self;
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it != list.end()) {
            // Ownership moves out before the erase, which would otherwise destroy this object.
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    if (!self) return;  // a detached object is owned by whoever built it

    parent_ = parent;
    transform_.reparented();
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));

    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
        // Turns world scale into local scale: 6 under a parent scaled 3 becomes 2. A parent scale
        // near zero leaves the value undivided.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        transform_.setLocalScale({div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
    } else {
        ++transform_.version_;
    }
    refreshLive(parent ? parent->live_ : true);
}

void Object::sendMessage(std::string_view name) {
    if (scene_ && scene_->runtime()) {
        Events& ev = scene_->runtime()->events();
        // Builds the event, path included, only when something listens. It is sent even if the
        // object is not live.
        if (ev.listening()) ev.emit({{"event", "message"}, {"target", path()}, {"name", std::string(name)}});
    }
    if (!live_) return;
    Ref<Object> self(this);
    for (size_t i = 0; i < components_.size() && self; ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        const ClassInfo* info = b->classInfo();
        const OpInfo* op = info ? info->op(name) : nullptr;
        // Behaviours without an operation of this name are passed over.
        if (op) op->call(*b, nullptr);
    }
}

// Collects names from this object up to the root and joins them in reverse, giving for example
// "/Car/Wheel".
std::string Object::path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p += "/" + (*it)->name_;
    return p;
}

}  // namespace engine
