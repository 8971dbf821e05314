#include "game/zombies/CarShove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace game {

using engine::Vec3;

namespace {

// A capsule pressed against the car sits a sweep's skin off it; this near counts as pressed.
constexpr float kTouching = 0.04f;

}  // namespace

CarFootprint carFootprint(const engine::Object& car) {
    CarFootprint f;
    for (const engine::BoxCollider* box : car.getComponents<engine::BoxCollider>()) {
        if (!box->enabled() || box->isTrigger()) continue;
        const Vec3 half = box->size() * 0.5f, c = box->center();
        const Vec3 lo = c - half, hi = c + half;
        if (!f.valid) {
            f.min = lo;
            f.max = hi;
            f.valid = true;
            continue;
        }
        f.min = {std::min(f.min.x, lo.x), std::min(f.min.y, lo.y), std::min(f.min.z, lo.z)};
        f.max = {std::max(f.max.x, hi.x), std::max(f.max.y, hi.y), std::max(f.max.z, hi.z)};
    }
    return f;
}

CarContact placeBesideCar(Vec3 feet, float radius, const engine::Object& car, const CarFootprint& box, Vec3& out,
                          bool farSide, float gap) {
    if (!box.valid || !std::isfinite(radius)) return CarContact::Clear;
    const engine::Transform& t = car.transform();
    const Vec3 local = t.inverseTransformPoint(feet);
    const float reach = radius + kTouching;
    const bool across = local.x > box.min.x - reach && local.x < box.max.x + reach;
    const bool along = local.z > box.min.z - reach && local.z < box.max.z + reach;
    // Feet from below the car's underside up to a little over its roof: pressed or riding.
    const bool level = local.y < box.max.y + 0.3f && local.y + 1.0f > box.min.y;
    if (!across || !along || !level) return CarContact::Clear;
    // Out to the nearer side: a car drives forwards and back, so a zombie in its way is moved
    // across its path rather than along it.
    const float centre = 0.5f * (box.min.x + box.max.x);
    const bool left = (local.x < centre) != farSide;
    const float side = left ? box.min.x - radius - gap : box.max.x + radius + gap;
    Vec3 world = t.transformPoint({side, local.y, local.z});
    // Down to the height of the car's underside at most: a zombie on the roof comes off it.
    const float underside = t.transformPoint({side, box.min.y, local.z}).y;
    world.y = std::min(feet.y, underside);
    out = world;
    return local.y > box.min.y ? CarContact::Riding : CarContact::Pressed;
}

}  // namespace game
