/*
 * Holds a handle for the component's whole lifetime and turns changes of its state into hook
 * calls. refreshActivation() works out afresh whether the component should be active and compares
 * that with activated_, so calling it again with nothing changed runs no hook.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component() { handle_ = HandleTable::instance().allocate(this); }

Component::~Component() { HandleTable::instance().release(handle_); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshActivation();
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->live(); }

Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }

Runtime* Component::runtime() const {
    Scene* s = scene();
    return s ? s->runtime() : nullptr;
}

const ClassInfo* Component::classInfo() const { return Registry::instance().find(std::type_index(typeid(*this))); }

std::string Component::typeName() const {
    const ClassInfo* info = classInfo();
    return info ? info->name : std::string(typeid(*this).name());
}

void Component::refreshActivation() {
    Scene* s = scene();
    bool shouldBeActive = s && s->running() && isActiveAndEnabled() && !object_->destroyPending();
    if (shouldBeActive == activated_) return;
    // Set before the hook runs: if onActivate() calls setEnabled(false), the nested call sees an
    // active component and runs onDeactivate().
    activated_ = shouldBeActive;
    if (shouldBeActive)
        onActivate();
    else
        onDeactivate();
}

void Component::deactivateForDestroy() {
    if (activated_) {
        activated_ = false;
        onDeactivate();
    }
}

}  // namespace engine
