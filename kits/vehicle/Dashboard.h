// Dashboard: the speedometer of the current player car. Every update its `speedKmh` follows
// the car's speed (km/h, shown positive when reversing) as a needle would: quickly, without
// jumping at each bump, and settling on the true value. With no player car it falls to 0.
#pragma once

#include "engine/core/Behaviour.h"

namespace kits::vehicle {

class Dashboard : public engine::Behaviour {
public:
    // The speed as shown, km/h.
    float speedKmh = 0;
    // Seconds the needle takes to catch up with a change (about; it settles smoothly).
    float response = 0.25f;

    void update() override;

private:
    float needleRate_ = 0;  // km/h per second
};

}  // namespace kits::vehicle
