#include "kits/vehicle/CarEffects.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/render/GroundSurfaces.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "kits/vehicle/CarController.h"

namespace kits::vehicle {

namespace {

using engine::Vec3;

// Wheels slide when Bullet's grip share falls below this.
constexpr float kSlideGrip = 0.7f;
// Metres between skid marks along a sliding wheel's path.
constexpr float kMarkSpacing = 0.12f;
// Seconds between looks at the ground under the car.
constexpr float kGroundCheckPeriod = 0.3f;

// Whole particles due from an accumulating rate; the rest carries to the next frame.
int due(float& accumulated, float rate, float dt) {
    accumulated += rate * dt;
    int n = static_cast<int>(accumulated);
    accumulated -= static_cast<float>(n);
    return n;
}

}  // namespace

const CarController* CarEffects::ownCar() {
    CarController* car = car_.get();
    if (!car) car_ = car = object().getComponent<CarController>();
    return car;
}

bool CarEffects::onLooseGround() {
    const CarController* car = ownCar();
    engine::PhysicsWorld* world = car ? car->physicsWorld() : nullptr;
    if (!world) return false;
    engine::QueryFilter filter;
    filter.ignore = car->chassis();
    const Vec3 from = object().transform().position() + Vec3{0, 0.5f, 0};
    auto hit = world->raycast(from, {0, -1, 0}, 3.0f, filter);
    if (!hit) return false;
    const engine::RenderAssets* assets = runtime() ? runtime()->service<engine::RenderAssets>() : nullptr;
    auto raisesDust = [&](const engine::Renderer& r) {
        const engine::Material* m = assets ? assets->material(r.materialName()) : nullptr;
        return m && m->dust;
    };
    // Roads and lawns are drawn over wider ground colliders: what is drawn on top decides.
    if (engine::Scene* s = scene())
        if (const engine::Renderer* drawn = engine::GroundSurfaces::of(*s).at(hit->point)) return raisesDust(*drawn);
    // Otherwise the look of the collider the car stands on.
    engine::Collider* ground = engine::Collider::fromUser(hit->collider);
    if (!ground) return false;
    for (const engine::Renderer* r : ground->object().getComponentsInChildren<engine::Renderer>())
        if (raisesDust(*r)) return true;
    return false;
}

void CarEffects::lateUpdate() {
    engine::Runtime* rt = runtime();
    auto* fx = rt ? rt->service<engine::ParticleSystem>() : nullptr;
    const CarController* car = ownCar();
    if (!fx || !car || !car->vehicle()) return;
    const float dt = time().deltaTime;
    if (!(dt > 0)) return;
    btRaycastVehicle& v = car->vehicle()->bullet();
    const engine::Transform& t = object().transform();
    const float speed = std::fabs(car->speedKmh());
    const Vec3 forward = t.rotation() * Vec3{0, 0, 1};

    if ((groundCheckIn_ -= dt) <= 0) {
        groundCheckIn_ = kGroundCheckPeriod;
        loose_ = onLooseGround();
    }

    trails_.resize(static_cast<std::size_t>(v.getNumWheels()));
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const btWheelInfo& w = v.getWheelInfo(i);
        WheelTrail& trail = trails_[static_cast<std::size_t>(i)];
        if (!w.m_raycastInfo.m_isInContact) {
            trail.marked = false;
            continue;
        }
        const Vec3 contact = engine::fromBullet(w.m_raycastInfo.m_contactPointWS);
        const float slide = std::clamp((kSlideGrip - w.m_skidInfo) / kSlideGrip, 0.0f, 1.0f);
        const bool sliding = slide > 0 && speed > 8;
        if (sliding) {
            const char* puff = loose_ ? "dust" : "tyre-smoke";
            // Puffs start clear of the road so that their quads do not cut into it.
            fx->emit(puff, contact + Vec3{0, 0.5f, 0}, forward * -1.0f + Vec3{0, 0.6f, 0},
                     due(trail.smoke, 40 * slide, dt));
            if (!loose_ && (!trail.marked || engine::length(contact - trail.lastMark) >= kMarkSpacing)) {
                fx->emit("skid", contact + Vec3{0, 0.015f, 0});
                trail.lastMark = contact;
                trail.marked = true;
            }
        } else {
            trail.marked = false;
        }
        if (loose_ && speed > 20)
            fx->emit("dust", contact + Vec3{0, 0.45f, 0}, forward * (-0.02f * speed) + Vec3{0, 0.8f, 0},
                     due(trail.dust, std::min(speed, 120.0f) * 0.15f, dt));
    }

    // Exhaust: a steady idle trickle, thicker under load.
    const Vec3 tailpipe = t.localToWorld().transformPoint(exhaust);
    fx->emit("exhaust", tailpipe, forward * -1.5f,
             due(exhaustDue_, 6 + 30 * std::clamp(car->engineLoad(), 0.0f, 1.0f), dt));
}

void CarEffects::onCollisionEnter(engine::Collider&) {
    engine::Runtime* rt = runtime();
    auto* fx = rt ? rt->service<engine::ParticleSystem>() : nullptr;
    const CarController* car = ownCar();
    if (!fx || !car || !car->physicsWorld() || !car->chassis()) return;
    const float speed = std::fabs(car->speedKmh());
    if (speed < 15) return;
    // Sparks where the car meets what it struck: along its travel, from its middle.
    const Vec3 velocity = car->chassis()->linearVelocity();
    if (engine::length(velocity) < 1e-3f) return;
    engine::QueryFilter filter;
    filter.ignore = car->chassis();
    const Vec3 from = object().transform().position() + Vec3{0, 0.3f, 0};
    auto hit = car->physicsWorld()->raycast(from, engine::normalize(velocity), 4.0f, filter);
    if (!hit) return;
    fx->emit("spark", hit->point, hit->normal * 2.0f + Vec3{0, 1.5f, 0},
             std::clamp(static_cast<int>(speed * 0.4f), 6, 60));
}

}  // namespace kits::vehicle
