#include "engine/physics/VehicleRaycaster.h"

#include "engine/physics/QueryCallbacks.h"

namespace engine {

VehicleRaycaster::VehicleRaycaster(const btCollisionWorld& world, const btCollisionObject* chassis, int mask)
    : world_(world), chassis_(chassis), mask_(mask & PhysicsGroup::Solid) {}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    QueryRules rules;
    rules.mask = mask_;
    rules.ignore = chassis_;
    FilteredRayCallback callback(from, to, rules);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace engine
