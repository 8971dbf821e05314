#include "kits/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace kits::vehicle {

namespace {

constexpr float kRadPerSecToRpm = 60.0f / (2.0f * engine::kPi);

// Share of the peak torque by share of the redline: a broad, slightly peaky petrol curve.
struct CurvePoint {
    float x, y;
};
constexpr CurvePoint kCurve[] = {{0.0f, 0.50f},  {0.15f, 0.62f}, {0.35f, 0.85f},
                                 {0.60f, 1.00f}, {0.85f, 0.92f}, {1.00f, 0.78f}};

}  // namespace

float Drivetrain::torqueCurve(float rpm) const {
    float x = rpm / settings_.redlineRpm;
    if (!(x <= 1.0f)) return 0.0f;  // past the redline, or NaN
    if (x <= 0.0f) return kCurve[0].y;
    for (size_t i = 1; i < std::size(kCurve); ++i)
        if (x <= kCurve[i].x) {
            float t = (x - kCurve[i - 1].x) / (kCurve[i].x - kCurve[i - 1].x);
            return kCurve[i - 1].y + t * (kCurve[i].y - kCurve[i - 1].y);
        }
    return kCurve[std::size(kCurve) - 1].y;
}

float Drivetrain::finalDrive(float maxSpeedKmh, float wheelRadius) const {
    float topSpeed = std::max(maxSpeedKmh, 5.0f) / 3.6f * settings_.topGearHeadroom;
    float wheelOmega = topSpeed / std::max(wheelRadius, 0.05f);
    float engineOmega = settings_.redlineRpm / kRadPerSecToRpm;
    return engineOmega / (wheelOmega * settings_.gears.back());
}

float Drivetrain::overallRatio(int gear, float finalDrive) const {
    // Reverse is geared like first.
    int index = gear < 0 ? 0 : std::clamp(gear, 1, static_cast<int>(settings_.gears.size())) - 1;
    return settings_.gears[index] * finalDrive;
}

float Drivetrain::wheelRpm(float wheelSpeed, int gear, float finalDrive, float wheelRadius) const {
    return std::fabs(wheelSpeed) / wheelRadius * overallRatio(gear, finalDrive) * kRadPerSecToRpm;
}

void Drivetrain::reset() {
    gear_ = 1;
    rpm_ = settings_.idleRpm;
    load_ = 0;
    shiftTimer_ = 0;
}

Drivetrain::Output Drivetrain::update(const Inputs& in, float dt) {
    const DrivetrainSettings& s = settings_;
    const int topGear = static_cast<int>(s.gears.size());
    float radius = std::max(in.wheelRadius, 0.05f);
    float fd = finalDrive(in.maxSpeedKmh, radius);
    float throttle = std::isfinite(in.throttle) ? std::clamp(in.throttle, 0.0f, 1.0f) : 0.0f;
    float speed = std::isfinite(in.wheelSpeed) ? in.wheelSpeed : 0.0f;
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

    // Gear: reverse on request, otherwise the automatic picks by the wheels' speed.
    if (in.reverse) {
        if (gear_ != -1) {
            gear_ = -1;
            shiftTimer_ = s.shiftSeconds;
        }
    } else if (gear_ == -1) {
        gear_ = 1;
        shiftTimer_ = s.shiftSeconds;
    } else if (!shifting()) {
        float rpmHere = wheelRpm(speed, gear_, fd, radius);
        if (gear_ < topGear && rpmHere > s.upshiftAt * s.redlineRpm) {
            ++gear_;
            shiftTimer_ = s.shiftSeconds;
        } else if (gear_ > 1 && rpmHere < s.downshiftAt * s.redlineRpm) {
            // Only when the lower gear stays clear of the upshift point, so it never hunts.
            float lower = rpmHere * overallRatio(gear_ - 1, fd) / overallRatio(gear_, fd);
            if (lower < s.upshiftAt * s.redlineRpm) {
                --gear_;
                shiftTimer_ = s.shiftSeconds;
            }
        }
    }

    // Engine speed: held by the wheels, never below idle; pulling away in first or reverse
    // the clutch slips and lets the engine rise with the throttle.
    float fromWheels = wheelRpm(speed, gear_, fd, radius);
    float target = std::max(fromWheels, s.idleRpm);
    if (gear_ == 1 || gear_ == -1) target = std::max(target, s.idleRpm + throttle * (0.55f * s.redlineRpm - s.idleRpm));
    bool limiting = fromWheels >= s.redlineRpm;
    if (in.reverse) limiting = limiting || std::fabs(speed) * 3.6f >= std::min(s.reverseMaxKmh, in.maxSpeedKmh);

    Output out;
    if (!shifting() && !limiting && throttle > 0) {
        float torque = std::max(in.peakTorque, 0.0f) * torqueCurve(std::min(target, s.redlineRpm)) * throttle;
        out.wheelForce = torque * overallRatio(gear_, fd) * s.efficiency / radius * (gear_ < 0 ? -1.0f : 1.0f);
        out.load = throttle;
    }
    // The needle and the sound follow the engine smoothly (a flywheel, not a step).
    float follow = std::min(1.0f, dt * 12.0f);
    rpm_ += (std::min(target, s.redlineRpm * 1.02f) - rpm_) * follow;
    load_ += (out.load - load_) * follow;
    out.rpm = rpm_;
    out.load = load_;
    return out;
}

}  // namespace kits::vehicle
