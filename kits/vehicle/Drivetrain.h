// The engine and automatic gearbox of a car, apart from any physics: from the driven wheels'
// speed and the throttle it works out the gear, the engine RPM and the drive force at the
// tyres. The car controller calls update() once per physics step.
//
// The gearing follows the car's maximum speed: the final drive is chosen so that top gear
// reaches the rev limit a little above the maximum speed. Every car can therefore reach its
// maximum speed, and the engine torque decides how fast it gets there.
#pragma once

#include <array>

namespace kits::vehicle {

struct DrivetrainSettings {
    // Revolutions per minute.
    float idleRpm = 900.0f;
    float redlineRpm = 7000.0f;
    // The gearbox changes up above this share of the redline, down below the second.
    float upshiftAt = 0.88f;
    float downshiftAt = 0.45f;
    // Seconds without drive while a gear changes.
    float shiftSeconds = 0.15f;
    // Share of the engine torque that reaches the wheels.
    float efficiency = 0.9f;
    // Forward ratios, first to top, before the final drive.
    std::array<float, 6> gears{3.2f, 2.15f, 1.55f, 1.2f, 0.95f, 0.78f};
    // Top gear reaches the redline at this multiple of the maximum speed.
    float topGearHeadroom = 1.08f;
    // Fastest the car reverses, km/h (never above its maximum speed).
    float reverseMaxKmh = 35.0f;
};

class Drivetrain {
public:
    struct Inputs {
        // Speed of the driven wheels along the car, metres per second (negative reversing).
        float wheelSpeed = 0;
        // 0..1, how far the pedal is pressed in the direction of travel asked for.
        float throttle = 0;
        // Drive backwards (reverse gear) rather than forwards.
        bool reverse = false;
        // Peak engine torque, newton metres.
        float peakTorque = 0;
        // Maximum speed, km/h; sets the final drive.
        float maxSpeedKmh = 100;
        // Metres.
        float wheelRadius = 0.34f;
    };

    struct Output {
        // Newtons at the tyres, summed over the driven wheels, in the direction of travel
        // asked for (positive forwards, negative in reverse).
        float wheelForce = 0;
        float rpm = 0;
        // 0..1: how hard the engine works (throttle, none while shifting or limiting).
        float load = 0;
    };

    explicit Drivetrain(DrivetrainSettings settings = {}) : settings_(settings) {}

    // Advances by `dt` seconds.
    Output update(const Inputs& in, float dt);

    // 1..N forwards, -1 reverse.
    int gear() const { return gear_; }
    float rpm() const { return rpm_; }
    float load() const { return load_; }
    bool shifting() const { return shiftTimer_ > 0; }
    const DrivetrainSettings& settings() const { return settings_; }

    // Peak torque multiplier at `rpm` (1 at the peak, 0 past the redline).
    float torqueCurve(float rpm) const;
    // Final drive ratio for a maximum speed (km/h) and a wheel radius (m).
    float finalDrive(float maxSpeedKmh, float wheelRadius) const;

    // Back to first gear at idle (the car was teleported or stopped).
    void reset();

private:
    float overallRatio(int gear, float finalDrive) const;
    float wheelRpm(float wheelSpeed, int gear, float finalDrive, float wheelRadius) const;

    DrivetrainSettings settings_;
    int gear_ = 1;
    float rpm_ = 900.0f;
    float load_ = 0;
    float shiftTimer_ = 0;
};

}  // namespace kits::vehicle
