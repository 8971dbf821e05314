/*
 * Advances the angle, finds the pivot, then places the camera and aims it, in that order within
 * one late update.
 */
#include "engine/render/OrbitCamera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

Vec3 OrbitCamera::pivot() const {
    Object* t = target.get();
    return t && t->live() ? t->transform().position() : center;
}

void OrbitCamera::rotateBy(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Keeps the angle strictly between -360 and 360 with its sign, so precision does not fade over
    // a long run: 350 + 20 gives 10, and -350 - 20 gives -10.
    angle = std::fmod(angle + degrees, 360.0f);
}

void OrbitCamera::lateUpdate() {
    rotateBy(speed * time().deltaTime);
    Vec3 p = pivot();
    if (!isFinite(p) || !std::isfinite(angle)) return;
    // Angle 0 stands on -Z; positive angles go round through -X.
    float r = angle * kDegToRad;
    // At 90 degrees the sine is 1 and the cosine 0, so distance 7 and height 2 give about (-7, 2,
    // 0).
    Vec3 offset{-std::sin(r) * distance, height, -std::cos(r) * distance};
    Transform& self = object().transform();
    self.setPosition(p + offset);
    self.lookAt(p + Vec3::up() * lookHeight);
}

void registerOrbitCamera(Registry& r) {
    r.add<OrbitCamera>("OrbitCamera")
        .field("target", &OrbitCamera::target)
        .field("center", &OrbitCamera::center)
        .field("distance", &OrbitCamera::distance)
        .field("height", &OrbitCamera::height)
        .field("lookHeight", &OrbitCamera::lookHeight)
        .field("angle", &OrbitCamera::angle)
        .field("speed", &OrbitCamera::speed)
        .op("rotateBy", &OrbitCamera::rotateBy);
}

}  // namespace engine
