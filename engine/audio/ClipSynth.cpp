/*
 * Renders a recipe tree into one mono buffer. synthesiseClip sizes the buffer from the root's
 * length(), and renderNode walks down the tree, adding up start times and multiplying gains until
 * it reaches a leaf, whose samples it filters, shapes with the envelope and adds in. One Noise
 * generator is passed through the whole walk, so the order of the nodes decides which random
 * values each gets. Peak scaling and clamping come last, over the finished sum.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kRate = kAudioSampleRate;
// A full turn in radians, in double: phases run over many seconds of samples.
constexpr double kFullTurn = 2.0 * std::numbers::pi;

struct Noise {
    // Must not be 0, since the shifts and xors would then yield 0 for good. From state 1 the next
    // is 270369, which scales to about 0.000126.
    uint32_t state;
    float white() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(int32_t(state)) * (1.0f / 2147483648.0f);
    }
};

// Softens the step of a naive square or saw at a phase wrap (polynomial band-limited step),
// so high notes do not alias into whistles.
float polyBlep(double t, double dt) {
    // The correction runs from +1 just before the wrap to -1 just after it, and is 0 further than
    // dt away. With dt 0.1 and t 0.05 it is 0.5 + 0.5 - 0.25 - 1 = -0.25.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

float envelopeAt(const Envelope& e, double t, double duration) {
    if (t < e.attack) return float(t / e.attack);
    t -= e.attack;
    if (t < e.decay) return float(1.0 - (1.0 - e.sustain) * (t / e.decay));
    // Counted from the end of the attack, as t is by now. With attack 0.1, release 0.2 and
    // duration 1 this is 0.7; at 0.9 s t is 0.8, so half the sustain level is left.
    const double releaseStart = duration - e.release - e.attack;
    if (t < releaseStart) return e.sustain;
    if (e.release <= 0) return e.sustain;
    return float(std::max(0.0, e.sustain * (1.0 - (t - releaseStart) / e.release)));
}

void renderTone(const SoundNode& n, std::vector<float>& out) {
    const double f0 = n.frequency, f1 = n.frequencyEnd;
    const double duration = n.duration;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double u = duration > 0 ? std::min(1.0, t / duration) : 0.0;
        // Halfway from 220 to 880 Hz the exponential sweep is at 440, an even glide in pitch, and
        // the linear one at 550.
        double f = n.exponentialSweep ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
        if (n.vibratoDepth > 0 && n.vibratoRate > 0)
            f *= std::exp2(n.vibratoDepth / 12.0 * std::sin(kFullTurn * n.vibratoRate * t));
        // Vibrato can push f past half the sample rate. The cap keeps polyBlep's two windows apart
        // and lets a single subtraction bring the phase back below 1.
        const double dt = std::min(0.5, f / kRate);
        float s = 0.0f;
        switch (n.wave) {
            case Waveform::Sine:
                s = float(std::sin(kFullTurn * phase));
                break;
            case Waveform::Saw:
                s = float(2.0 * phase - 1.0) - polyBlep(phase, dt);
                break;
            case Waveform::Square: {
                s = phase < n.duty ? 1.0f : -1.0f;
                s += polyBlep(phase, dt);
                // Shifts the phase so that the falling edge, at duty, lands on 0 where polyBlep
                // expects a step; adding 1 first keeps the fmod argument positive.
                s -= polyBlep(std::fmod(phase + 1.0 - n.duty, 1.0), dt);
                break;
            }
            case Waveform::Triangle:
                s = float(1.0 - 4.0 * std::abs(phase - 0.5));
                break;
        }
        out[i] = s;
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
}

void renderNoise(const SoundNode& n, std::vector<float>& out, Noise& rng) {
    // Pink: a sum of one-pole filters approximating -3 dB per octave (Kellet's weights).
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, brown = 0;
    for (float& s : out) {
        const float w = rng.white();
        switch (n.color) {
            case NoiseColor::White:
                s = w;
                break;
            case NoiseColor::Pink: {
                b0 = 0.99886f * b0 + w * 0.0555179f;
                b1 = 0.99332f * b1 + w * 0.0750759f;
                b2 = 0.96900f * b2 + w * 0.1538520f;
                b3 = 0.86650f * b3 + w * 0.3104856f;
                b4 = 0.55000f * b4 + w * 0.5329522f;
                b5 = -0.7616f * b5 - w * 0.0168980f;
                s = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f) * 0.2f;
                // Set after the sum, so b6 adds the previous sample's share.
                b6 = w * 0.115926f;
                break;
            }
            case NoiseColor::Brown:
                // The division leaks a little each step, so the running sum stays within 1 instead
                // of drifting away.
                brown = (brown + 0.02f * w) / 1.02f;
                s = brown * 3.5f;
                break;
        }
    }
}

void applyFilters(const SoundNode& n, std::vector<float>& buf) {
    if (n.lowpass > 0) {
        const float a = float(1.0 - std::exp(-kFullTurn * n.lowpass / kRate));
        float y = 0;
        for (float& s : buf) s = y += a * (s - y);
    }
    if (n.highpass > 0) {
        const float a = float(1.0 - std::exp(-kFullTurn * n.highpass / kRate));
        float low = 0;
        for (float& s : buf) {
            low += a * (s - low);
            s -= low;
        }
    }
}

size_t toFrame(double seconds) { return size_t(std::llround(std::max(0.0, seconds) * kRate)); }

void renderNode(const SoundNode& n, double start, float gain, std::vector<float>& out, Noise& rng) {
    start += n.delay;
    gain *= n.gain;
    switch (n.kind) {
        case SoundNode::Kind::Silence:
            return;
        case SoundNode::Kind::Tone:
        case SoundNode::Kind::Noise: {
            std::vector<float> buf(toFrame(n.duration));
            if (n.kind == SoundNode::Kind::Tone)
                renderTone(n, buf);
            else
                renderNoise(n, buf, rng);
            // Filtering before the envelope lets the release still fade the filtered sound to
            // zero.
            applyFilters(n, buf);
            const size_t first = toFrame(start);
            // Start and length are rounded to frames separately, so a leaf may overrun by one: a
            // delay and a duration of 10.5 frames each round to 11, but the 21-frame total doesn't
            // grow.
            for (size_t i = 0; i < buf.size() && first + i < out.size(); ++i)
                out[first + i] += buf[i] * gain * envelopeAt(n.envelope, double(i) / kRate, n.duration);
            return;
        }
        case SoundNode::Kind::Sequence: {
            double at = start;
            for (int r = 0; r < n.repeat; ++r) {
                for (const SoundNode& item : n.items) {
                    renderNode(item, at, gain, out, rng);
                    // Has to advance just as SoundNode::length() counts, or items would be cut off
                    // at the buffer's end.
                    at += item.length() + n.gap;
                }
            }
            return;
        }
        case SoundNode::Kind::Layer:
            for (const SoundNode& item : n.items) renderNode(item, start, gain, out, rng);
            return;
    }
}

}  // namespace

AudioClip synthesiseClip(const ClipRecipe& recipe, uint32_t seed) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.samples.assign(toFrame(recipe.root.length()), 0.0f);
    Noise rng{seed ? seed : 0x9e3779b9u};
    renderNode(recipe.root, 0.0, 1.0f, clip.samples, rng);

    float loudest = 0.0f;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    // A silent clip keeps scale 1, which avoids dividing by zero.
    const float scale = recipe.peak > 0 && loudest > 0 ? recipe.peak / loudest : 1.0f;
    for (float& s : clip.samples) s = std::clamp(s * scale, -1.0f, 1.0f);
    return clip;
}

}  // namespace engine
