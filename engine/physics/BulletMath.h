// Conversions between the engine's maths types and Bullet's. Both use the same axes and
// the same quaternion convention, so these are plain copies.
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(Vec3 position, Quat rotation) {
    btQuaternion q = toBullet(rotation);
    q.normalize();
    return btTransform(q, toBullet(position));
}
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine
