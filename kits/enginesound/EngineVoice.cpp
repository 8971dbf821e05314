#include "kits/enginesound/EngineVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace kits::enginesound {

namespace {

constexpr float kRate = float(engine::kAudioSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kBlockSeconds = 32.0f / kRate;
// Time constants, seconds: how fast the played RPM and load follow what they are set to.
constexpr float kRpmLag = 0.04f;
constexpr float kLoadLag = 0.06f;
constexpr float kBlowoffDecay = 0.25f;
// Brings the summed paths to about -12 dBFS RMS at full load, before the recipe's gain.
constexpr float kOutputScale = 0.9f;

float follow(float lag) { return 1.0f - std::exp(-kBlockSeconds / lag); }

// A cheap, smooth tanh-like limiter, so loud recipes saturate instead of clipping hard.
float softClip(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

}  // namespace

void EngineVoice::Biquad::bandPass(float frequency, float q) {
    const float w = kTwoPi * std::min(frequency, 0.45f * kRate) / kRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b1 = 0.0f;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

void EngineVoice::Biquad::lowPass(float frequency, float q) {
    const float w = kTwoPi * std::min(frequency, 0.45f * kRate) / kRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    b0 = (1.0f - c) * 0.5f / a0;
    b1 = (1.0f - c) / a0;
    b2 = b0;
    a1 = -2.0f * c / a0;
    a2 = (1.0f - alpha) / a0;
}

EngineVoice::EngineVoice(const EngineRecipe& recipe, uint32_t seed)
    : recipe_(recipe), rpmTarget_(recipe.idleRpm), rng_(seed ? seed : 0x2545f491u), rpm_(recipe.idleRpm) {
    recipe_.cylinders = std::clamp(recipe_.cylinders, 1, kMaxCylinders);
    recipe_.resonances.resize(std::min<size_t>(recipe_.resonances.size(), resonators_.size()));

    // Each cylinder fires a little stronger or weaker, earlier or later; the intervals keep
    // their mean so the beat stays at the firing frequency.
    float sum = 0.0f;
    for (int i = 0; i < recipe_.cylinders; ++i) {
        cylinderLevel_[size_t(i)] = 1.0f + recipe_.unevenness * noise();
        cylinderInterval_[size_t(i)] = 1.0f + recipe_.unevenness * noise();
        sum += cylinderInterval_[size_t(i)];
    }
    for (int i = 0; i < recipe_.cylinders; ++i) cylinderInterval_[size_t(i)] *= recipe_.cylinders / sum;

    for (size_t i = 0; i < recipe_.resonances.size(); ++i)
        resonators_[i].bandPass(recipe_.resonances[i].frequency, recipe_.resonances[i].q);
    intakeFilter_.bandPass(recipe_.intakeFrequency, 1.2f);
    updateControl();
}

float EngineVoice::noise() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(int32_t(rng_)) * (1.0f / 2147483648.0f);
}

float EngineVoice::firingFrequency(float rpm) const {
    rpm = std::clamp(rpm, recipe_.idleRpm, recipe_.limiterRpm);
    return rpm / 60.0f * float(recipe_.cylinders) / 2.0f;
}

// Once per control block: follow the inputs and work out this block's gains and filters.
void EngineVoice::updateControl() {
    const EngineRecipe& r = recipe_;
    const float rawRpm = rpmTarget_.load(std::memory_order_relaxed);
    const float rawLoad = std::clamp(loadTarget_.load(std::memory_order_relaxed), 0.0f, 1.0f);
    const float targetRpm = std::isfinite(rawRpm) ? std::clamp(rawRpm, r.idleRpm, r.limiterRpm) : r.idleRpm;
    rpm_ += (targetRpm - rpm_) * follow(kRpmLag);
    load_ += (rawLoad - load_) * follow(kLoadLag);

    // On the limiter the fuel is cut for half of each burst period.
    const bool onLimiter = std::isfinite(rawRpm) && rawRpm >= r.limiterRpm;
    limiterPhase_ += r.limiterRate * kBlockSeconds;
    limiterPhase_ -= std::floor(limiterPhase_);
    fuelCut_ = onLimiter && limiterPhase_ < 0.5f;

    const float rpmFrac = std::clamp((rpm_ - r.idleRpm) / (r.limiterRpm - r.idleRpm), 0.0f, 1.0f);
    firingStep_ = rpm_ / 60.0f * float(r.cylinders) * 0.5f / kRate;
    pulseGain_ = 0.35f + 0.65f * load_;
    muffler_.lowPass(r.muffler * (0.6f + 0.8f * load_) * (0.8f + 0.6f * rpmFrac), 0.8f);
    intakeGain_ = r.intake * (0.15f + 0.85f * load_) * (0.3f + 0.7f * rpmFrac);
    mechGain_ = r.mechanical * (0.2f + 0.8f * rpmFrac);

    const TurboSettings& t = r.turbo;
    if (t.whistle > 0.0f || t.blowoff > 0.0f) {
        const float span = std::max(1.0f, r.limiterRpm - t.onsetRpm);
        const float boostTarget = rawLoad * std::clamp((rpm_ - t.onsetRpm) / span, 0.0f, 1.0f);
        // The throttle snapping shut on boost vents it: a hiss, and the boost is gone.
        if (rawLoad < 0.2f && lastLoad_ >= 0.2f && boost_ > 0.3f) {
            blowoff_ = boost_;
            boost_ *= 0.3f;
        }
        boost_ += (boostTarget - boost_) * follow(t.spool);
        blowoff_ *= 1.0f - follow(kBlowoffDecay);
        turboGain_ = t.whistle * boost_ * boost_;
        turboStep_ = (t.minFrequency + (t.maxFrequency - t.minFrequency) * boost_) / kRate;
        blowoffGain_ = t.blowoff * blowoff_;
    }
    lastLoad_ = rawLoad;
}

void EngineVoice::skip(int frames) {
    const int cylinders = recipe_.cylinders;
    while (frames > 0) {
        // The same control blocks as generate(): one update every kControlFrames samples.
        int n = 1;
        if (controlCountdown_ <= 0) {
            updateControl();
            controlCountdown_ = kControlFrames - 1;
        } else {
            n = std::min(frames, controlCountdown_);
            controlCountdown_ -= n;
        }
        frames -= n;
        firingPhase_ += float(n) * firingStep_ / cylinderInterval_[size_t(cylinder_)];
        while (firingPhase_ >= 1.0f) {
            firingPhase_ -= 1.0f;
            cylinder_ = (cylinder_ + 1) % cylinders;
            pulseLevel_ = fuelCut_ ? 0.0f : cylinderLevel_[size_t(cylinder_)];
        }
        turboPhase_ += float(n) * turboStep_;
        turboPhase_ -= std::floor(turboPhase_);
    }
}

void EngineVoice::generate(float* out, int frames) {
    const EngineRecipe& r = recipe_;
    const int cylinders = r.cylinders;
    const float invWidth = 1.0f / r.pulseWidth;
    const size_t resonances = r.resonances.size();
    const bool turbo = r.turbo.whistle > 0.0f || r.turbo.blowoff > 0.0f;

    for (int i = 0; i < frames; ++i) {
        if (controlCountdown_-- <= 0) {
            updateControl();
            controlCountdown_ = kControlFrames - 1;
        }

        firingPhase_ += firingStep_ / cylinderInterval_[size_t(cylinder_)];
        if (firingPhase_ >= 1.0f) {
            firingPhase_ -= std::floor(firingPhase_);
            cylinder_ = (cylinder_ + 1) % cylinders;
            pulseLevel_ = fuelCut_ ? 0.0f : cylinderLevel_[size_t(cylinder_)];
        }
        // Exhaust pulse: a smooth hump over the first part of the firing interval.
        const float x = firingPhase_ * invWidth;
        const float hump = x < 1.0f ? 16.0f * x * x * (1.0f - x) * (1.0f - x) : 0.0f;
        const float pulse = hump * pulseLevel_;
        const float excitation = pulse * pulseGain_ * (1.0f + r.roughness * noise());

        float s = r.body * muffler_.run(excitation);
        for (size_t k = 0; k < resonances; ++k) s += r.resonances[k].gain * resonators_[k].run(excitation);

        s += intakeFilter_.run(noise()) * intakeGain_ * (0.5f + pulse);

        const float n = noise();
        mechHighState_ += 0.3f * (n - mechHighState_);
        s += (n - mechHighState_) * mechGain_;

        if (turbo) {
            turboPhase_ += turboStep_;
            turboPhase_ -= std::floor(turboPhase_);
            const float t = 2.0f * turboPhase_ - 1.0f;
            s += 4.0f * t * (1.0f - std::abs(t)) * turboGain_;
            const float h = noise();
            hissState_ += 0.5f * (h - hissState_);
            s += (h - hissState_) * blowoffGain_;
        }

        // Remove the pulses' DC so the voice sits around zero.
        const float y = s - dcIn_ + 0.995f * dcState_;
        dcIn_ = s;
        dcState_ = y;
        out[i] = softClip(y * kOutputScale) * r.gain;
    }
}

}  // namespace kits::enginesound
