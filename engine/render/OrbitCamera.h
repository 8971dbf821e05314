// OrbitCamera: the garage's turntable view. Each frame (lateUpdate) it places its object on
// a circle around a point and looks at the point, and turns along the circle at `speed`.
//
// The point is `target`'s world position when that object is set and live, else `center`.
// `angle` is where on the circle the camera stands: 0 puts it on the point's -Z side looking
// along +Z, and a positive angle carries it round toward -X (so the view turns clockwise as
// seen from above, the way a turntable presents a car). Scaled game time drives the turn.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Object;
class Registry;

class OrbitCamera : public Behaviour {
public:
    Ref<Object> target;
    // World point, used when `target` is empty or not live.
    Vec3 center;
    // From the point along the ground, metres.
    float distance = 7;
    // Above the point, metres.
    float height = 2;
    // The camera looks this high above the point, metres.
    float lookHeight = 0.6f;
    // Degrees on the circle (see above), and degrees per second added to it.
    float angle = 0;
    float speed = 12;

    void lateUpdate() override;
    // Turns the camera along the circle (a drag on the garage's screen, a button).
    void rotateBy(float degrees);

    // The point orbited now.
    Vec3 pivot() const;
};

void registerOrbitCamera(Registry& registry);

}  // namespace engine
