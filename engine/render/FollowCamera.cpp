/*
 * Turns the target's position and forward vector into a camera pose, carrying a smoothed yaw and
 * height from one frame to the next. lateUpdate asks target() for an object, eases both values
 * toward it, then builds the eye and look points from them. The registration at the end exposes
 * the tunable fields and snap by name.
 */
#include "engine/render/FollowCamera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Share of a gap closed in `dt` seconds at `rate` per second.
float smoothing(float rate, float dt) { return rate > 0 ? 1 - std::exp(-rate * dt) : 1; }

// The shortest turn from `from` to `to`, degrees in (-180, 180].
float angleDelta(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

std::vector<std::string>& followCameraDefaultTags() {
    static std::vector<std::string> tags;
    return tags;
}

}  // namespace

void FollowCamera::setDefaultTargetTags(std::vector<std::string> tags) { followCameraDefaultTags() = std::move(tags); }

const std::vector<std::string>& FollowCamera::defaultTargetTags() { return followCameraDefaultTags(); }

Object* FollowCamera::target() const {
    Scene* s = scene();
    if (!s) return nullptr;
    // Tag order is priority; a tag whose match is this camera's own object falls through to the
    // next.
    for (const std::string& tag : targetTags)
        if (Object* o = s->findByTag(tag); o && o != &object()) return o;
    return nullptr;
}

void FollowCamera::lateUpdate() {
    Object* t = target();
    if (!t) return;
    Vec3 pos = t->transform().position();
    Vec3 fwd = t->transform().forward();
    // A target looking straight up or down keeps the heading it had.
    float targetYaw = std::hypot(fwd.x, fwd.z) > 1e-3f ? std::atan2(fwd.x, fwd.z) * kRadToDeg : yaw_;
    // Leaving before yaw_ and height_ change matters: a NaN blended into either would stay there
    // in every later frame.
    if (!isFinite(pos) || !std::isfinite(targetYaw)) return;

    float k = placed_ ? smoothing(damping, time().deltaTime) : 1;
    yaw_ += angleDelta(yaw_, targetYaw) * k;
    height_ = lerp(placed_ ? height_ : pos.y + height, pos.y + height, k);
    placed_ = true;

    float r = yaw_ * kDegToRad;
    Vec3 heading{std::sin(r), 0, std::cos(r)};
    Vec3 eye = pos - heading * distance;
    eye.y = height_;
    Vec3 look = pos + heading * lookAhead + Vec3::up() * lookHeight;
    Transform& self = object().transform();
    self.setPosition(eye);
    self.lookAt(look);
}

void registerFollowCamera(Registry& r) {
    r.add<FollowCamera>("FollowCamera")
        .field("targetTags", &FollowCamera::targetTags)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("damping", &FollowCamera::damping)
        .op("snap", &FollowCamera::snap);
}

}  // namespace engine
