// The settings of one engine model's sound: how many cylinders fire, how the exhaust and
// intake colour the pulses, the rev limiter and an optional turbo. Read from the "engines"
// section of content/sounds.json; defaults written inline.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class RecipeReader;
}

namespace kits::enginesound {

// A resonance of the exhaust: a band-pass at `frequency` Hz with quality `q`.
struct Resonance {
    float frequency = 200.0f;
    float q = 3.0f;
    float gain = 0.5f;
};

struct TurboSettings {
    // Whistle level at full boost; 0 means the engine has no turbo.
    float whistle = 0.0f;
    // Whistle pitch in Hz from no boost to full boost.
    float minFrequency = 2500.0f;
    float maxFrequency = 7000.0f;
    // Seconds for the boost to build or fall (time constant).
    float spool = 0.8f;
    // Boost builds only above this RPM.
    float onsetRpm = 2500.0f;
    // Level of the hiss when the throttle closes on boost.
    float blowoff = 0.0f;
};

struct EngineRecipe {
    std::string name;
    int cylinders = 4;
    // Revolutions per minute: the lowest played, and where the limiter cuts the fuel.
    float idleRpm = 800.0f;
    float limiterRpm = 6500.0f;
    // Fuel-cut bursts per second while on the limiter.
    float limiterRate = 16.0f;
    // Fraction of each firing interval the exhaust pulse lasts; shorter is brighter.
    float pulseWidth = 0.45f;
    // 0 for an even beat; more makes cylinders differ in strength and timing (a V8 burble).
    float unevenness = 0.05f;
    // Combustion noise mixed into each pulse, as a fraction of it.
    float roughness = 0.3f;
    // Cut-off of the muffler's low-pass at middle load, Hz.
    float muffler = 800.0f;
    // Gain of the plain muffled pulses next to the resonances.
    float body = 1.0f;
    std::vector<Resonance> resonances;
    // Intake roar: band-passed noise following the throttle.
    float intake = 0.2f;
    float intakeFrequency = 1200.0f;
    // Valve-train and belt noise, rising with RPM.
    float mechanical = 0.05f;
    TurboSettings turbo;
    // Overall output gain.
    float gain = 1.0f;
};

// Reads one engine recipe at `pointer`; meaningful only if `reader` gained no errors.
EngineRecipe parseEngineRecipe(const std::string& name, const nlohmann::json& value, const std::string& pointer,
                               engine::RecipeReader& reader);

}  // namespace kits::enginesound
