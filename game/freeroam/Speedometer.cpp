/*
 * Rewrites the whole speed text on each update from the current dashboard reading, so nothing else
 * written to that text outlasts the next one.
 */
#include "game/freeroam/Speedometer.h"

#include <cmath>

#include "engine/core/Registry.h"

namespace game {

void Speedometer::update() {
    if (!speedText) return;
    // The sign is dropped before rounding, so a reading of -12.6 shows as 13.
    long kmh = std::lround(std::fabs(VehicleKit::dashboardSpeed(dashboard)));
    speedText->text = std::to_string(kmh) + suffix;
}

void registerSpeedometer(engine::Registry& r) {
    r.add<Speedometer>("Speedometer")
        .field("dashboard", &Speedometer::dashboard)
        .field("speedText", &Speedometer::speedText)
        .field("suffix", &Speedometer::suffix);
}

}  // namespace game
