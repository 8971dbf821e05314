// A recipe for synthesising a clip: a tree of sound nodes read from content/sounds.json.
//
// Leaves are tones (sine, square, saw, triangle, with an optional pitch sweep and vibrato),
// noise (white, pink, brown) and silence, each shaped by an ADSR envelope and optional
// one-pole filters. A sequence plays its items one after another (with a gap, repeated);
// a layer plays them together. Any node may start after a delay and carries a gain.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class RecipeReader;

enum class Waveform { Sine, Square, Saw, Triangle };
enum class NoiseColor { White, Pink, Brown };

// Attack, decay and release in seconds; sustain is a level in [0, 1]. The release ends with
// the node's duration.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.005f;
};

struct SoundNode {
    enum class Kind { Tone, Noise, Silence, Sequence, Layer };
    Kind kind = Kind::Silence;

    // Seconds of silence before the node starts.
    float delay = 0.0f;
    // Linear gain.
    float gain = 1.0f;

    // Leaves: length in seconds, envelope, and filters (cutoffs in Hz, 0 = off).
    float duration = 0.0f;
    Envelope envelope;
    float lowpass = 0.0f;
    float highpass = 0.0f;

    // Tone: frequency in Hz at the start and at the end (a sweep), exponential or linear.
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float frequencyEnd = 440.0f;
    bool exponentialSweep = true;
    // Square wave: fraction of the period spent high.
    float duty = 0.5f;
    // Vibrato: rate in Hz, depth in semitones.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;

    // Noise.
    NoiseColor color = NoiseColor::White;

    // Sequence and layer: children; sequence: seconds between items and times through.
    std::vector<SoundNode> items;
    float gap = 0.0f;
    int repeat = 1;

    // Seconds from the node's start (its delay included) to its end.
    double length() const;
};

struct ClipRecipe {
    std::string name;
    SoundNode root;
    // If above 0, the rendered clip is scaled so its loudest sample has this magnitude.
    float peak = 0.0f;
};

// Longest clip a recipe may make, in seconds.
constexpr double kMaxClipSeconds = 30.0;

// Reads one recipe at `pointer`; problems go to `reader`. The result is meaningful only if
// the reader gained no errors.
ClipRecipe parseClipRecipe(const std::string& name, const nlohmann::json& value, const std::string& pointer,
                           RecipeReader& reader);

}  // namespace engine
