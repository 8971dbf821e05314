// CarEffects: what a car throws into the air, seen only in a window (it does nothing where
// the runtime carries no particle system, as in headless runs). Tyre smoke and skid marks
// from wheels that slide, dust from wheels on loose ground (grass, sand: a "dust" material
// drawn topmost under the car, or else on the collider it stands on),
// exhaust puffs that follow the throttle, and sparks where the car strikes something hard.
// Reads the CarController on its own object.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace kits::vehicle {

class CarController;

class CarEffects : public engine::Behaviour {
public:
    // Where the exhaust leaves, in the car's own space.
    engine::Vec3 exhaust{0.45f, -0.15f, -2.0f};

    void lateUpdate() override;
    void onCollisionEnter(engine::Collider& other) override;

private:
    struct WheelTrail {
        engine::Vec3 lastMark;
        bool marked = false;
        float smoke = 0, dust = 0;
    };
    bool onLooseGround();
    // The car controller on this object, looked up again once it is gone.
    const CarController* ownCar();

    engine::Ref<CarController> car_;
    std::vector<WheelTrail> trails_;
    float exhaustDue_ = 0;
    float groundCheckIn_ = 0;
    bool loose_ = false;
};

}  // namespace kits::vehicle
