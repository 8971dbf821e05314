/*
 * Keeps the four tuned values finite and in range, and works out steering lock and braking figures
 * afresh on each call, so a changed setting counts at once.
 */
#include "kits/vehicle/CarSettings.h"

#include <algorithm>
#include <cmath>

namespace kits::vehicle {

namespace {

// Clamping alone would let NaN through; a top speed of 1500 becomes 1000, while infinity keeps the
// old value.
float sane(float v, float lo, float hi, float current) { return std::isfinite(v) ? std::clamp(v, lo, hi) : current; }

// What the tyres let the brakes use, m/s².
float tyreLimit(float grip) { return kGravity * std::min(grip, 1.2f); }

}  // namespace

void CarSettings::setMaxSpeed(float kmh) { maxSpeed_ = sane(kmh, 0.0f, 1000.0f, maxSpeed_); }
void CarSettings::setEngineTorque(float nm) { engineTorque_ = sane(nm, 0.0f, 100000.0f, engineTorque_); }
void CarSettings::setBrakeTorque(float nm) { brakeTorque_ = sane(nm, 0.0f, 1000000.0f, brakeTorque_); }
void CarSettings::setSteerMultiplier(float m) { steerMultiplier_ = sane(m, 0.0f, 10.0f, steerMultiplier_); }

float CarSettings::steerLockAt(float kmh) const {
    float t = steerFadeSpeed > 0 ? std::clamp(std::fabs(kmh) / steerFadeSpeed, 0.0f, 1.0f) : 1.0f;
    // With the defaults, 75 km/h gives t = 0.5 and a lock of 21 degrees before the multiplier.
    float lock = steerAngle + (highSpeedSteerAngle - steerAngle) * t;
    return std::clamp(lock * steerMultiplier_, 0.0f, 60.0f);
}

float CarSettings::brakingDecelerationOf(float massKg) const {
    // Torque over radius over mass: 6000 / 0.34 / 1200 kg is about 14.7, which the tyre limit cuts
    // to 11.8.
    float fromBrakes = brakeTorque_ / std::max(wheelRadius, 0.05f) / massKg;
    return std::min(fromBrakes, tyreLimit(tyreGrip));
}

float CarSettings::brakeReserveOf(float massKg) const {
    float fromBrakes = brakeTorque_ / std::max(wheelRadius, 0.05f) / massKg;
    return fromBrakes / tyreLimit(tyreGrip);
}

}  // namespace kits::vehicle
