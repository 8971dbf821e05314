// An object's place in the world: local position, rotation and scale relative to its parent.
// World values come from the parent chain. Each transform keeps them cached and checks the
// cache against change stamps along the chain, an integer walk, before using it.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner);
    // The cache belongs to the owner's chain; a copy would carry another object's world values.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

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

    Mat4 localToWorld() const {
        refresh();
        return localToWorld_;
    }
    Mat4 worldToLocal() const { return cachedWorldToLocal(); }
    Vec3 transformPoint(Vec3 local) const {
        refresh();
        return localToWorld_.transformPoint(local);
    }
    Vec3 inverseTransformPoint(Vec3 world) const { return cachedWorldToLocal().transformPoint(world); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns about a world axis by the given degrees.
    void rotate(Vec3 worldAxis, float degrees) { setRotation(Quat::angleAxis(degrees, worldAxis) * rotation()); }
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    // Changes whenever this transform or one of its ancestors changes, or the chain itself does
    // (a re-parent), and never returns to an earlier value: physics compares it with the value
    // it saw after its own writes to tell a teleport from them.
    uint64_t worldVersion() const;
    // The world position and rotation with worldVersion() as of them, in one walk of the chain.
    uint64_t worldPose(Vec3& position, Quat& rotation) const;
    // The stamp of this transform's own last change (its values or its parent), the chain
    // above left out: with the parent's worldVersion() it gives this one's, for code that
    // watches many siblings at once.
    uint64_t ownStamp() const { return stamp_; }
    // Counts changes to this transform's own values.
    uint32_t version() const { return version_; }

    Object& object() const { return *owner_; }

private:
    friend class Object;
    // A local value changed.
    void changed();
    // The parent changed: the chain above is different, so every cached world value below is stale.
    void reparented();
    // Brings the cached world values up to date with the chain and returns the chain's highest stamp.
    uint64_t refresh() const;
    uint64_t refreshRecursively() const;
    // Works out the cached world values from the parent's (current) ones, as of stamp `at`.
    void recompute(const Transform* parent, uint64_t at) const;
    const Mat4& cachedWorldToLocal() const;

    // Laid out so the chain walk (owner, stamps) and the world pose share the first cache lines.
    Object* owner_;
    // From one counter shared by all transforms, so a newer change always has a higher stamp.
    uint64_t stamp_;
    // World values below are as of the chain's highest stamp `cachedAt_` (0: never worked out).
    mutable uint64_t cachedAt_ = 0;
    Vec3 position_{};
    Quat rotation_{};
    Vec3 scale_{1, 1, 1};
    uint32_t version_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable uint64_t inverseAt_ = 0;
    mutable Mat4 localToWorld_;
    mutable Mat4 worldToLocal_;
};

}  // namespace engine
