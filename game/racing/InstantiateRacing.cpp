/*
 * Gives one car a fixed tuning when it starts (250 km/h, engine torque 350, brake torque 5000), or
 * does nothing without a car controller.
 */
#include "game/racing/InstantiateRacing.h"

#include "engine/core/Registry.h"

namespace game {

void InstantiateRacing::start() {
    Car car(AiRacing.get());
    if (!car) return;
    car.setMaxSpeed(250);
    car.setEngineTorque(350);
    car.setBrakeTorque(5000);
}

void registerInstantiateRacing(engine::Registry& r) {
    r.add<InstantiateRacing>("InstantiateRacing").field("AiRacing", &InstantiateRacing::AiRacing);
}

}  // namespace game
