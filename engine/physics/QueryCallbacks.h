// Bullet query callbacks that apply a QueryFilter: group mask, triggers left out unless
// asked for, one body and one owner skipped. Private to the physics module.
#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsBody.h"

namespace engine {

// Turns a QueryFilter into a test on single objects and plugs it into Bullet's closest-hit ray and
// sweep callbacks. During a query Bullet asks needsCollision about a broadphase candidate, and
// only objects that pass have their shape tested. Hits arrive in addSingleResult, which notes the
// child index and leaves it to Bullet's base class to keep the nearest.
struct QueryRules {
    int mask = PhysicsGroup::Solid;
    const btCollisionObject* ignore = nullptr;
    uint32_t ignoreOwner = 0;

    static QueryRules from(const QueryFilter& filter) {
        QueryRules rules;
        // Bits of filter.mask outside Solid are dropped before the trigger bit is added, so mask 0
        // with includeTriggers finds triggers alone.
        rules.mask = (filter.mask & PhysicsGroup::Solid) | (filter.includeTriggers ? PhysicsGroup::Trigger : 0);
        rules.ignore = filter.ignore ? &filter.ignore->bullet() : nullptr;
        rules.ignoreOwner = filter.ignoreOwner;
        return rules;
    }

    // Replaces Bullet's own two-way group and mask test, so the callback's m_collisionFilterGroup
    // and m_collisionFilterMask have no effect.
    bool accepts(const btBroadphaseProxy* proxy) const {
        if (!(proxy->m_collisionFilterGroup & mask)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore) return false;
        if (ignoreOwner != 0) {
            const PhysicsBody* body = PhysicsBody::from(object);
            if (body && body->owner() == ignoreOwner) return false;
        }
        return true;
    }
};

// Closest ray hit; remembers which compound child was hit.
struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    FilteredRayCallback(const btVector3& from, const btVector3& to, const QueryRules& rules)
        : ClosestRayResultCallback(from, to), rules(rules) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return rules.accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet passes a compound's child index in m_triangleIndex; for a triangle mesh the same
        // field holds a triangle.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    QueryRules rules;
    int child = -1;
};

// Closest convex sweep hit. With `onlyApproaching`, surfaces the shape moves away from or
// along (touching ground during a sideways move) are not hits.
struct FilteredConvexCallback : btCollisionWorld::ClosestConvexResultCallback {
    FilteredConvexCallback(const btVector3& from, const btVector3& to, const QueryRules& rules, bool onlyApproaching)
        : ClosestConvexResultCallback(from, to),
          rules(rules),
          onlyApproaching(onlyApproaching),
          direction((to - from).length2() > 0 ? (to - from).normalized() : btVector3(0, 0, 0)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return rules.accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Returning the current fraction without calling the base keeps the best hit so far.
        // Moving along +X, ground with normal (0,1,0) gives 0 and is skipped; a wall with normal
        // (-1,0,0) gives -1 and counts.
        if (onlyApproaching && normal.dot(direction) > -1e-3f) return m_closestHitFraction;
        int hitChild = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        btScalar fraction = ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        child = hitChild;
        return fraction;
    }

    QueryRules rules;
    bool onlyApproaching;
    // Unit vector of the sweep, or zero when both ends coincide; onlyApproaching then rejects
    // every hit.
    btVector3 direction;
    int child = -1;
};

}  // namespace engine
