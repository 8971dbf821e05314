// A synthesised engine: a streaming voice whose pitch and colour follow the RPM and load it
// is given.
//
// Each cylinder fires once every two revolutions, so exhaust pulses come at
// rpm / 60 * cylinders / 2 Hz. The pulses (with a little combustion noise, and per-cylinder
// differences for an uneven beat) pass a muffler low-pass that opens with load, and the
// exhaust's resonances; intake roar is band-passed noise following the throttle;
// mechanical noise rises with RPM. On the limiter the fuel is cut in bursts. A turbo adds a
// whistle that rises with boost, which builds with RPM and load and lags behind them, and a
// hiss when the throttle shuts on boost.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/VoiceStream.h"
#include "kits/enginesound/EngineRecipe.h"

namespace kits::enginesound {

class EngineVoice : public engine::VoiceStream {
public:
    // `seed` picks the noise and the cylinders' differences; the same seed, recipe and inputs
    // give the same samples.
    explicit EngineVoice(const EngineRecipe& recipe, uint32_t seed = 1);

    // Revolutions per minute; played between the recipe's idle and limiter. Any thread.
    void setRpm(float rpm) { rpmTarget_.store(rpm, std::memory_order_relaxed); }
    // Throttle from 0 (closed, coasting) to 1 (wide open). Any thread.
    void setLoad(float load) { loadTarget_.store(load, std::memory_order_relaxed); }
    float targetRpm() const { return rpmTarget_.load(std::memory_order_relaxed); }
    float targetLoad() const { return loadTarget_.load(std::memory_order_relaxed); }

    // Exhaust pulses per second at `rpm` (clamped to idle..limiter as played).
    float firingFrequency(float rpm) const;
    const EngineRecipe& recipe() const { return recipe_; }

    // Audio thread: `frames` mono samples at engine::kAudioSampleRate.
    void generate(float* out, int frames) override;
    // Audio thread: moves the played RPM, load, boost and firing order on by `frames`
    // samples without synthesising them (the filters keep their last state).
    void skip(int frames) override;

private:
    struct Biquad {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void bandPass(float frequency, float q);
        void lowPass(float frequency, float q);
        float run(float x) {
            const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    float noise();
    void updateControl();

    static constexpr int kMaxCylinders = 16;
    static constexpr int kControlFrames = 32;  // colour and pitch recomputed this often

    EngineRecipe recipe_;
    std::atomic<float> rpmTarget_;
    std::atomic<float> loadTarget_{0.0f};

    // Audio-thread state.
    uint32_t rng_;
    float rpm_;              // smoothed, as played
    float load_ = 0.0f;      // smoothed
    float firingPhase_ = 0;  // fraction of the current cylinder's firing interval
    int cylinder_ = 0;
    float pulseLevel_ = 1;  // strength of the current pulse (0 while the fuel is cut)
    float limiterPhase_ = 0;
    bool fuelCut_ = false;
    float boost_ = 0;    // 0..1
    float blowoff_ = 0;  // hiss envelope
    float lastLoad_ = 0;
    float turboPhase_ = 0;
    int controlCountdown_ = 0;
    // Per-control-block values.
    float firingStep_ = 0;  // firing phase per sample at the current cylinder's interval
    float pulseGain_ = 0;
    float intakeGain_ = 0;
    float mechGain_ = 0;
    float turboGain_ = 0;
    float turboStep_ = 0;
    float blowoffGain_ = 0;
    float mechHighState_ = 0;
    float hissState_ = 0;
    float dcState_ = 0;
    float dcIn_ = 0;
    std::array<float, kMaxCylinders> cylinderLevel_{};
    std::array<float, kMaxCylinders> cylinderInterval_{};
    std::array<Biquad, 4> resonators_{};
    Biquad muffler_;
    Biquad intakeFilter_;
};

}  // namespace kits::enginesound
