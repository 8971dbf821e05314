/*
 * Turns a reset request into one placeAtRest call on the active vehicle. update() feeds the key
 * into reset(), which checks that a reset is allowed, gathers the centre line's points afresh and
 * picks a position and heading. Distances and headings are worked out on the ground plane, while
 * heights still come from the points or the car.
 */
#include "game/freeroam/CarRecovery.h"

#include <cmath>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

Vec3 onGround(Vec3 v) { return {v.x, 0, v.z}; }

// The heading of a horizontal direction, as a turn about +Y.
Quat headingAlong(Vec3 direction) {
    // With x first and z second the angle counts from +Z: {0, 0, 1} gives 0 degrees and {1, 0, 0}
    // gives 90.
    return Quat::angleAxis(std::atan2(direction.x, direction.z) * engine::kRadToDeg, Vec3::up());
}

struct RecoveryPoint {
    Vec3 position;
    Vec3 direction;
};

// The nearest point to `p` on the polyline through `points` (measured on the ground plane).
RecoveryPoint nearestRecoveryPoint(const std::vector<Vec3>& points, bool loop, Vec3 p) {
    // This start value is the answer when every segment is too short to use: the first point,
    // facing +Z. The list must not be empty.
    RecoveryPoint best{points.front(), {0, 0, 1}};
    float bestDistance = INFINITY;
    // Four points make four segments in a loop, the last running from point 3 back to point 0
    // through the modulo below, and three on an open line.
    const size_t segments = loop ? points.size() : points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vec3 a = points[i], b = points[(i + 1) % points.size()];
        Vec3 ab = onGround(b - a);
        float len2 = engine::dot(ab, ab);
        // Points that coincide on the ground give no direction and would lead to a division by
        // zero.
        if (len2 < 1e-6f) continue;
        // For a = {0, 0, 0}, b = {10, 0, 0} and p = {4, 2, 3}, t is 40 / 100 = 0.4, q is {4, 0, 0}
        // and d is 3. The clamp keeps q between the two ends.
        float t = engine::clamp(engine::dot(onGround(p - a), ab) / len2, 0.0f, 1.0f);
        // Uses the full difference rather than ab, so the height is interpolated along the segment
        // too.
        Vec3 q = a + (b - a) * t;
        float d = engine::length(onGround(p - q));
        if (d < bestDistance) bestDistance = d, best = {q, ab * (1.0f / std::sqrt(len2))};
    }
    return best;
}

}  // namespace

void CarRecovery::update() {
    if (engine::Runtime* rt = runtime(); rt && rt->input().pressed(engine::Action::Reset)) reset();
}

void CarRecovery::reset() {
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car || !car.canControl()) return;
    if (engine::Object* gate = onlyWhileLive.get(); gate && !gate->live()) return;
    std::vector<Vec3> points;
    if (engine::Object* line = centreLine.get())
        for (const auto& child : line->children()) points.push_back(child->transform().position());
    if (points.size() < 2) {
        // Upright where it stands, still facing the way its nose points (or did, before it
        // rolled over).
        Vec3 forward = onGround(car.rotation() * Vec3::forward());
        // A nose pointing straight up or down leaves almost nothing on the ground plane to take a
        // heading from, whereas the car's up axis then lies flat.
        if (engine::length(forward) < 1e-3f) forward = onGround(car.rotation() * Vec3::up());
        car.placeAtRest(car.position() + Vec3{0, lift, 0}, headingAlong(forward));
        return;
    }
    RecoveryPoint at = nearestRecoveryPoint(points, loop, car.position());
    car.placeAtRest(at.position + Vec3{0, lift, 0}, headingAlong(at.direction));
}

void registerCarRecovery(engine::Registry& r) {
    r.add<CarRecovery>("CarRecovery")
        .field("centreLine", &CarRecovery::centreLine)
        .field("loop", &CarRecovery::loop)
        .field("onlyWhileLive", &CarRecovery::onlyWhileLive)
        .field("lift", &CarRecovery::lift)
        .op("reset", &CarRecovery::reset);
}

}  // namespace game
