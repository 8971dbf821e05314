/*
 * Turns a camera component's fields and its object's world transform into the plain CameraView the
 * renderer takes, and registers those fields by name.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

CameraView Camera::view() const {
    CameraView v;
    v.world = object().transform().localToWorld();
    v.fovYDegrees = fov;
    v.nearZ = nearClip;
    v.farZ = farClip;
    v.orthographic = orthographic;
    v.orthoHalfHeight = orthographicSize;
    v.viewport = rect;
    v.depth = depth;
    // Any string other than these three gives Sky, so a misspelt value is not reported here.
    v.clear = clear == "depth"     ? CameraClear::DepthOnly
              : clear == "nothing" ? CameraClear::Nothing
              : clear == "color"   ? CameraClear::ColorAndDepth
                                   : CameraClear::Sky;
    v.clearColor = backgroundColor;
    v.fog = fog;
    return v;
}

// The `clear` choices must match the strings view() compares; a choice added only here would draw
// as Sky.
void registerCamera(Registry& r) {
    r.add<Camera>("Camera")
        .field("fov", &Camera::fov)
        .field("near", &Camera::nearClip)
        .field("far", &Camera::farClip)
        .field("rect", &Camera::rect)
        .field("depth", &Camera::depth)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .choice("clear", &Camera::clear, {"sky", "color", "depth", "nothing"})
        .field("backgroundColor", &Camera::backgroundColor)
        .field("fog", &Camera::fog);
}

}  // namespace engine
