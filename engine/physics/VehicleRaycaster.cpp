#include "engine/physics/VehicleRaycaster.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/QueryCallbacks.h"

namespace engine {

VehicleRaycaster::VehicleRaycaster(const btCollisionWorld& world, const btCollisionObject* chassis,
                                   const uint64_t& tick, int mask)
    : world_(world), chassis_(chassis), tick_(tick), mask_(mask & PhysicsGroup::Solid) {}

void VehicleRaycaster::gather(const btDbvtVolume& around, float reach) {
    btVector3 lo = around.Mins(), hi = around.Maxs();
    if (const btBroadphaseProxy* own = chassis_ ? chassis_->getBroadphaseHandle() : nullptr) {
        const btVector3 grow(reach, reach, reach);
        lo.setMin(own->m_aabbMin - grow);
        hi.setMax(own->m_aabbMax + grow);
    }
    region_ = btDbvtVolume::FromMM(lo, hi);
    nearby_.clear();
    // Both trees, the moving bodies' first, each depth first with the second child on top
    // of the stack: the order in which Bullet's ray test meets their leaves.
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*world_.getBroadphase());
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack_.assign(1, tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (!Intersect(node->volume, region_)) continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
            } else {
                nearby_.push_back({node->volume, static_cast<btBroadphaseProxy*>(node->data)});
            }
        }
    }
    gatheredAt_ = tick_;
    gathered_ = true;
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // The ray's bounds and a centimetre more, for bounds that the ray's test only grazes.
    const btVector3 slack(0.01f, 0.01f, 0.01f);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btDbvtVolume around = btDbvtVolume::FromMM(lo - slack, hi + slack);
    if (!gathered_ || gatheredAt_ != tick_ || !region_.Contain(around)) gather(around, (to - from).length());

    QueryRules rules;
    rules.mask = mask_;
    rules.ignore = chassis_;
    FilteredRayCallback callback(from, to, rules);
    btTransform fromPlace, toPlace;
    fromPlace.setIdentity();
    fromPlace.setOrigin(from);
    toPlace.setIdentity();
    toPlace.setOrigin(to);
    // The ray's direction as Bullet's ray test works it out for its bounds tests.
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    const btScalar length = direction.dot(to - from);
    for (const Nearby& n : nearby_) {
        // A hit at the start cannot be bettered.
        if (callback.m_closestHitFraction == 0) break;
        // Only the bodies whose bounds the ray passes through, by Bullet's own test: its
        // convex cast finds ground a little outside a box, which the ray test never asks about.
        btVector3 bounds[2] = {n.bounds.Mins(), n.bounds.Maxs()};
        btScalar enter = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, length)) continue;
        auto* object = static_cast<btCollisionObject*>(n.proxy->m_clientObject);
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromPlace, toPlace, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    }
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace engine
