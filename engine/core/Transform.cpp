#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace engine {

void Transform::setLocalPosition(Vec3 p) {
    position_ = p;
    ++version_;
}

void Transform::setLocalRotation(Quat q) {
    rotation_ = q.normalized();
    ++version_;
}

void Transform::setLocalScale(Vec3 s) {
    scale_ = s;
    ++version_;
}

Mat4 Transform::localToWorld() const {
    Mat4 local = Mat4::trs(position_, rotation_, scale_);
    Object* parent = owner_->parent();
    return parent ? parent->transform().localToWorld() * local : local;
}

Vec3 Transform::position() const {
    Object* parent = owner_->parent();
    return parent ? parent->transform().transformPoint(position_) : position_;
}

Quat Transform::rotation() const {
    Object* parent = owner_->parent();
    return parent ? (parent->transform().rotation() * rotation_).normalized() : rotation_;
}

Vec3 Transform::lossyScale() const {
    Object* parent = owner_->parent();
    return parent ? engine::scale(parent->transform().lossyScale(), scale_) : scale_;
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
    uint64_t v = version_;
    for (Object* p = owner_->parent(); p; p = p->parent()) v += p->transform().version_;
    return v;
}

}  // namespace engine
