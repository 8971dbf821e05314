/*
 * Eases the displayed speed towards the player car's absolute speed, or towards zero without a
 * car, carrying the needle's rate from frame to frame.
 */
#include "kits/vehicle/Dashboard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleManager.h"

namespace kits::vehicle {

void Dashboard::update() {
    engine::Runtime* rt = runtime();
    CarController* car = rt ? currentPlayerCar(*rt) : nullptr;
    float target = car ? std::fabs(car->speedKmh()) : 0.0f;
    float dt = time().deltaTime;
    if (!std::isfinite(speedKmh)) speedKmh = 0;
    if (dt <= 0) return;
    // A critically damped spring, integrated exactly enough for any frame length.
    float omega = 2.0f / std::max(response, 0.01f);
    float x = omega * dt;
    // Approximates exp(-x), about 0.368 at x = 1, and stays between 0 and 1, so a long frame
    // cannot make the spring diverge.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = speedKmh - target;
    float temp = (needleRate_ + omega * change) * dt;
    needleRate_ = (needleRate_ - omega * temp) * decay;
    // The floor stops a falling needle from swinging below zero.
    speedKmh = std::max(0.0f, target + (change + temp) * decay);
}

}  // namespace kits::vehicle
