/*
 * Turns a blueprint tree into objects in two passes. The first creates objects and components
 * recursively and only queues their field values; the second, assignFields(), resolves paths and
 * writes the values in queue order. Between the two the caller must put the trees into the scene,
 * or "/..." paths cannot find them. The queue holds raw pointers to components, objects and
 * blueprint values, so all of these must stay alive until it has been assigned.
 */
#include "engine/scene/SceneBuilder.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

class PathResolver : public RefResolver {
public:
    PathResolver(Scene& scene, Object* root) : scene_(scene), root_(root) {}
    Object* object(const std::string& text) const override {
        ObjectPath path = ObjectPath::parse(text);
        switch (path.kind) {
            case ObjectPath::Kind::Absolute:
                return scene_.findPath(text);
            case ObjectPath::Kind::Relative:
                return root_ ? findRelative(*root_, path) : nullptr;
            default:
                return nullptr;
        }
    }

private:
    Scene& scene_;
    Object* root_;
};

// Matches the exact class, so a component of a derived class is passed over; of several the first
// is taken.
Component* firstOfType(Object& o, const ClassInfo& type) {
    for (auto& c : o.components())
        if (std::type_index(typeid(*c)) == type.type) return c.get();
    return nullptr;
}

}  // namespace

std::unique_ptr<Object> SceneBuilder::build(const ObjectBlueprint& blueprint, const std::function<void()>& onObject) {
    return buildObject(blueprint, nullptr, onObject);
}

std::unique_ptr<Object> SceneBuilder::buildObject(const ObjectBlueprint& blueprint, Object* root,
                                                  const std::function<void()>& onObject) {
    std::unique_ptr<Object> made;
    if (blueprint.instanceOf) {
        // The template's tree is its own root for "./" paths, then the instance's values.
        made = buildObject(blueprint.instanceOf->root(), nullptr, onObject);
        // The recursive call has already applied the template root's own name, tag and transform;
        // the instance's replace them here and below.
        made->setName(blueprint.name);
    } else {
        made = std::make_unique<Object>(blueprint.name);
        if (onObject) onObject();
        Object* self = made.get();
        // Every object below the top shares one start, so "./Body" means the same object at any
        // depth of the tree.
        Object* start = root ? root : self;
        for (auto& c : blueprint.components) {
            assert(c.type && "a checked blueprint names registered classes only");
            if (!c.type) continue;
            std::unique_ptr<Component> component = c.type->create();
            if (!c.enabled) component->setEnabled(false);
            Component& attached = self->attach(std::move(component));
            for (auto& f : c.fields) assignments_.push_back({&attached, f.field, f.value, start});
        }
        for (auto& child : blueprint.children) self->adoptChild(buildObject(child, start, onObject));
    }
    made->setTag(blueprint.tag);
    Transform& t = made->transform();
    t.setLocalPosition(blueprint.position);
    t.setLocalRotation(Quat::fromEuler(blueprint.rotation));
    t.setLocalScale(blueprint.scale);
    // The copy's own fields were queued while it was built, so override values queued now are
    // assigned later and win; with nested templates the outermost instance has the last word.
    if (blueprint.instanceOf) applyOverrides(blueprint, *made);
    made->setActive(blueprint.active);
    return made;
}

void SceneBuilder::applyOverrides(const ObjectBlueprint& instance, Object& object) {
    for (auto& o : instance.overrides) {
        Object* target = findRelative(object, ObjectPath::parse(o.path));
        if (!target) continue;  // checked before building
        if (o.tag) target->setTag(*o.tag);
        if (o.active) target->setActive(*o.active);
        for (auto& c : o.components) {
            Component* component = firstOfType(*target, *c.type);
            if (!component) continue;
            if (c.enabled) component->setEnabled(*c.enabled);
            for (auto& f : c.fields) assignments_.push_back({component, f.field, f.value, &object});
        }
    }
}

void SceneBuilder::assignFields() {
    for (auto& a : assignments_) a.field->assign(*a.component, *a.value, PathResolver(scene_, a.root));
    assignments_.clear();
}

}  // namespace engine
