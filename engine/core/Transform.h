// An object's place in the world: local position, rotation and scale relative to its parent.
// World values are worked out from the parent chain on demand. Every change bumps a version
// number, so physics can tell a teleport from its own writes.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return position_; }
    Quat localRotation() const { return rotation_; }
    Vec3 localScale() const { return scale_; }
    Vec3 localEulerAngles() const { return rotation_.toEuler(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    // Scale along the object's own axes, ignoring any skew from rotated parents.
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    void setPositionAndRotation(Vec3 world, Quat rotation);

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns about a world axis by the given degrees.
    void rotate(Vec3 worldAxis, float degrees) { setRotation(Quat::angleAxis(degrees, worldAxis) * rotation()); }
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    // Changes whenever this transform or one of its ancestors changes.
    uint64_t worldVersion() const;
    uint32_t version() const { return version_; }

    Object& object() const { return *owner_; }

private:
    friend class Object;
    Object* owner_;
    Vec3 position_{};
    Quat rotation_{};
    Vec3 scale_{1, 1, 1};
    uint32_t version_ = 0;
};

}  // namespace engine
