/*
 * Finds the nearest limb along a ray by testing each limb's shape in turn and keeping the smallest
 * distance. Each shape is rebuilt in world space from the limb's transform and reduced to a
 * sphere, box or capsule test. These tests return the entry distance, or nothing for a miss, a
 * shape behind the origin or a ray starting inside. They leave the direction unnormalised, so its
 * unit length is what makes distances metres.
 */
#include "kits/shooter/LimbRaycast.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace kits::shooter {

using namespace engine;

namespace {

Vec3 absScale(const Object& o) {
    Vec3 s = o.transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Solves the quadratic for a unit direction, whose leading coefficient is then 1. A sphere of
// radius 1 centred 5 ahead gives b = -5, c = 24, h = 1 and an entry at 5 - 1 = 4.
std::optional<float> raySphere(Vec3 origin, Vec3 dir, Vec3 centre, float radius) {
    const Vec3 oc = origin - centre;
    const float b = dot(dir, oc);
    const float c = dot(oc, oc) - radius * radius;
    const float h = b * b - c;
    if (h < 0) return std::nullopt;
    const float t = -b - std::sqrt(h);
    if (t < 0) return std::nullopt;
    return t;
}

// Slab test in the box's own frame.
std::optional<float> rayBox(Vec3 origin, Vec3 dir, Vec3 centre, Quat rotation, Vec3 half) {
    const Quat inv = rotation.conjugate();
    const Vec3 o = inv * (origin - centre);
    const Vec3 d = inv * dir;
    float near = -1e30f, far = 1e30f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so dividing would be
        // meaningless: it misses if it starts outside the slab, otherwise the other axes decide.
        if (std::fabs(ds[i]) < 1e-9f) {
            if (std::fabs(os[i]) > hs[i]) return std::nullopt;
            continue;
        }
        float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        near = std::fmax(near, t1);
        far = std::fmin(far, t2);
        if (near > far) return std::nullopt;
    }
    // A negative entry means the box is behind the origin or around it; neither counts as a hit.
    if (near < 0) return std::nullopt;
    return near;
}

// Distance to the limb's surface along the ray, from its first collider (or the layout).
std::optional<float> rayLimb(const Object& limb, Limb which, Vec3 origin, Vec3 dir) {
    const Transform& t = limb.transform();
    const Quat turn = t.rotation();
    const Vec3 s = absScale(limb);
    if (auto* c = limb.getComponent<CapsuleCollider>()) {
        const float radius = c->radius() * std::fmax(s.x, s.z);
        // The collider's height includes both caps, so the radius comes off each half: height 1
        // and radius 0.2 leave cap centres 0.3 from the middle. A capsule shorter than its caps
        // clamps to 0 and is tested as a sphere.
        const float half = std::fmax(0.0f, c->height() * s.y * 0.5f - radius);
        const Vec3 centre = t.position() + turn * scale(c->center(), s);
        const Vec3 axis = turn * Vec3{0, half, 0};
        return rayCapsule(origin, dir, centre - axis, centre + axis, radius);
    }
    if (auto* c = limb.getComponent<BoxCollider>())
        return rayBox(origin, dir, t.position() + turn * scale(c->center(), s), turn, scale(c->size(), s) * 0.5f);
    if (auto* c = limb.getComponent<SphereCollider>())
        return raySphere(origin, dir, t.position() + turn * scale(c->center(), s),
                         c->radius() * std::fmax(s.x, std::fmax(s.y, s.z)));
    const LimbLayout& layout = standardLayout(which);
    const float half = std::fmax(0.0f, layout.height * 0.5f - layout.radius);
    const Vec3 centre = t.transformPoint(layout.centre);
    const Vec3 axis = turn * Vec3{0, half, 0};
    return rayCapsule(origin, dir, centre - axis, centre + axis, layout.radius);
}

}  // namespace

std::optional<float> rayCapsule(Vec3 origin, Vec3 dir, Vec3 a, Vec3 b, float radius) {
    const Vec3 ba = b - a, oa = origin - a;
    const float baba = dot(ba, ba);
    // Cap centres that coincide leave no axis to work with, and the capsule is just a sphere.
    if (baba < 1e-12f) return raySphere(origin, dir, a, radius);
    const float bard = dot(ba, dir), baoa = dot(ba, oa), rdoa = dot(dir, oa), oaoa = dot(oa, oa);
    const float qa = baba - bard * bard;
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * oaoa - baoa * baoa - radius * radius * baba;
    // The cylinder between the caps (skipped for a ray along the axis).
    if (qa > 1e-9f) {
        const float h = qb * qb - qa * qc;
        // Missing the endless cylinder rules out the caps too, since they lie within it.
        if (h < 0) return std::nullopt;
        const float t = (-qb - std::sqrt(h)) / qa;
        // Position of the entry along the axis, scaled by the axis length: for an axis 2 long,
        // baba is 4, and an entry 0.5 above `a` gives y = 1, on the side wall.
        const float y = baoa + t * bard;
        if (y > 0 && y < baba) {
            if (t < 0) return std::nullopt;
            return t;
        }
    }
    // Else one of the caps, whichever is nearer.
    std::optional<float> ta = raySphere(origin, dir, a, radius), tb = raySphere(origin, dir, b, radius);
    if (ta && tb) return std::fmin(*ta, *tb);
    return ta ? ta : tb;
}

std::optional<LimbRayHit> raycastLimbs(const LimbObjects& limbs, Vec3 origin, Vec3 direction, float maxDistance) {
    std::optional<LimbRayHit> best;
    for (size_t i = 0; i < kLimbCount; ++i) {
        const Object* limb = limbs[i];
        if (!limb) continue;
        std::optional<float> t = rayLimb(*limb, static_cast<Limb>(i), origin, direction);
        // An equal distance does not replace the best, so on a tie the limb earlier in the array
        // wins.
        if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
        best = LimbRayHit{static_cast<Limb>(i), *t, origin + direction * *t};
    }
    return best;
}

}  // namespace kits::shooter
