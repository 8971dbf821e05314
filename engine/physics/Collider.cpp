/*
 * Hands a collider to the scene's PhysicsSystem queue when it activates, deactivates or changes
 * while active, and packs component handles into pointers for physics events. A setter on an
 * inactive collider just stores the value, because activation queues it anyway.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    changed();
}

void Collider::setCenter(Vec3 center) {
    if (!isFinite(center) || center == center_) return;
    center_ = center;
    changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!scene()) return nullptr;
    // The nearest active body wins; a disabled one is passed over and the walk goes on up.
    for (const Object* o = &object(); o; o = o->parent())
        if (auto* body = o->getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void* Collider::userFor(const Component& component) {
    // Generation 2 with index 5 packs to 0x200000005, so pointers must be 64 bits wide.
    HandleId id = component.handleId();
    return reinterpret_cast<void*>((static_cast<uintptr_t>(id.generation) << 32) | id.index);
}

Collider* Collider::fromUser(void* user) {
    auto packed = reinterpret_cast<uintptr_t>(user);
    HandleId id{static_cast<uint32_t>(packed & 0xffffffffu), static_cast<uint32_t>(packed >> 32)};
    // A stale handle resolves to null; a live component that is not a collider fails the cast.
    void* target = HandleTable::instance().resolve(id);
    return target ? dynamic_cast<Collider*>(static_cast<Component*>(target)) : nullptr;
}

void Collider::onActivate() { PhysicsSystem::of(*scene()).queue(*this); }

void Collider::onDeactivate() {
    if (PhysicsSystem* physics = PhysicsSystem::find(scene())) physics->queue(*this);
}

void Collider::changed() {
    if (!isActiveAndEnabled()) return;
    if (PhysicsSystem* physics = PhysicsSystem::find(scene())) physics->queue(*this);
}

}  // namespace engine
