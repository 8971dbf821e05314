#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Object.h"

namespace engine {

namespace {

// Scenes are built on a loading thread while the main thread runs another, so the counter is
// shared; each transform's cache is only ever used by the thread that owns its scene.
std::atomic<uint64_t> stampCounter{0};

uint64_t nextStamp() { return stampCounter.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

Transform::Transform(Object& owner) : owner_(&owner), stamp_(nextStamp()) {}

void Transform::changed() {
    ++version_;
    stamp_ = nextStamp();
}

void Transform::reparented() { stamp_ = nextStamp(); }

void Transform::setLocalPosition(Vec3 p) {
    position_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    rotation_ = q.normalized();
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    scale_ = s;
    changed();
}

uint64_t Transform::refresh() const {
    // One walk up the chain, keeping the transforms and each one's highest stamp from the
    // top; the usual case, nothing changed, ends there. Deeper chains than this take the
    // recursive way.
    constexpr int kChain = 24;
    const Transform* chain[kChain];
    int n = 0;
    for (const Transform* t = this; t; ++n) {
        if (n == kChain) return refreshRecursively();
        chain[n] = t;
        Object* parent = t->owner_->parent();
        t = parent ? &parent->transform() : nullptr;
    }
    uint64_t stamps[kChain];
    uint64_t at = 0;
    for (int i = n - 1; i >= 0; --i) stamps[i] = at = std::max(at, chain[i]->stamp_);
    if (at == cachedAt_) return at;
    // Down from the top, each out-of-date transform from its (now current) parent.
    for (int i = n - 1; i >= 0; --i)
        if (chain[i]->cachedAt_ != stamps[i]) chain[i]->recompute(i + 1 < n ? chain[i + 1] : nullptr, stamps[i]);
    return at;
}

uint64_t Transform::refreshRecursively() const {
    uint64_t at = worldVersion();
    if (at == cachedAt_) return at;
    Object* parentObject = owner_->parent();
    const Transform* parent = parentObject ? &parentObject->transform() : nullptr;
    if (parent) parent->refresh();
    recompute(parent, at);
    return at;
}

void Transform::recompute(const Transform* parent, uint64_t at) const {
    // Same operations, in the same order, as composing the chain from scratch.
    Mat4 local = Mat4::trs(position_, rotation_, scale_);
    if (parent) {
        localToWorld_ = parent->localToWorld_ * local;
        worldPosition_ = parent->localToWorld_.transformPoint(position_);
        worldRotation_ = (parent->worldRotation_ * rotation_).normalized();
        worldScale_ = engine::scale(parent->worldScale_, scale_);
    } else {
        localToWorld_ = local;
        worldPosition_ = position_;
        worldRotation_ = rotation_;
        worldScale_ = scale_;
    }
    cachedAt_ = at;
}

uint64_t Transform::worldPose(Vec3& position, Quat& rotation) const {
    if (!owner_->parent()) {
        position = position_;
        rotation = rotation_;
        return stamp_;
    }
    const uint64_t at = refresh();
    position = worldPosition_;
    rotation = worldRotation_;
    return at;
}

// A top-level transform's world pose is its local one; only its matrix is worth keeping.
Vec3 Transform::position() const {
    if (!owner_->parent()) return position_;
    refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    if (!owner_->parent()) return rotation_;
    refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!owner_->parent()) return scale_;
    refresh();
    return worldScale_;
}

const Mat4& Transform::cachedWorldToLocal() const {
    refresh();
    // cachedAt_ only grows, so an equal stamp means the inverse is of the current matrix.
    if (inverseAt_ != cachedAt_) {
        worldToLocal_ = localToWorld_.inverse();
        inverseAt_ = cachedAt_;
    }
    return worldToLocal_;
}

void Transform::setPosition(Vec3 world) {
    Object* parent = owner_->parent();
    setLocalPosition(parent ? parent->transform().inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    Object* parent = owner_->parent();
    setLocalRotation(parent ? parent->transform().rotation().conjugate() * world : world);
}

void Transform::setPositionAndRotation(Vec3 world, Quat rotation) {
    setPosition(world);
    setRotation(rotation);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (length(dir) < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, up));
}

uint64_t Transform::worldVersion() const {
    uint64_t v = stamp_;
    for (Object* p = owner_->parent(); p; p = p->parent()) v = std::max(v, p->transform().stamp_);
    return v;
}

}  // namespace engine
