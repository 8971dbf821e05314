/*
 * Reads a clip's JSON into a tree of SoundNodes and works out how long the tree lasts.
 * parseClipRecipe takes off the clip-level peak, then parseNode reads the root and calls itself
 * through parseItems for the children of sequences and layers. Problems are recorded in the shared
 * RecipeReader and parsing mostly carries on, so a returned node may be half filled. The total
 * length is checked last, and only for a tree that parsed without errors.
 */
#include "engine/audio/ClipRecipe.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecipeReader.h"

namespace engine {

double SoundNode::length() const {
    switch (kind) {
        case Kind::Tone:
        case Kind::Noise:
        case Kind::Silence:
            return delay + duration;
        case Kind::Sequence: {
            double sum = 0;
            for (const SoundNode& n : items) sum += n.length();
            // Gaps fall between all plays, also from one repeat to the next, but not after the
            // last. Items of 1 s and 0.5 s with gap 0.1 and repeat 2 make 4 plays: 1.5 * 2 + 0.1 *
            // 3 = 3.3 s.
            const size_t count = items.size() * size_t(repeat);
            return delay + sum * repeat + (count > 1 ? gap * double(count - 1) : 0.0);
        }
        case Kind::Layer: {
            double longest = 0;
            for (const SoundNode& n : items) longest = std::max(longest, n.length());
            return delay + longest;
        }
    }
    return delay;
}

namespace {

constexpr float kNyquist = kAudioSampleRate / 2.0f;
// Bounds the recursion of parseNode, and so that of length() and the renderer over the same tree.
// The root is depth 0, so depth 16 still parses and 17 is an error.
constexpr int kMaxDepth = 16;

void parseEnvelope(const nlohmann::json& obj, const std::string& at, SoundNode& node, RecipeReader& r) {
    if (!r.object(obj, at, {"attack", "decay", "sustain", "release"})) return;
    Envelope& e = node.envelope;
    // Each field's current value serves as its own fallback, so the defaults are kept in one
    // place, the Envelope struct.
    e.attack = r.number(obj, "attack", at, e.attack, 0.0f, float(kMaxClipSeconds));
    e.decay = r.number(obj, "decay", at, e.decay, 0.0f, float(kMaxClipSeconds));
    e.sustain = r.number(obj, "sustain", at, e.sustain, 0.0f, 1.0f);
    e.release = r.number(obj, "release", at, e.release, 0.0f, float(kMaxClipSeconds));
}

SoundNode parseNode(const nlohmann::json& v, const std::string& at, RecipeReader& r, int depth);

void parseItems(const nlohmann::json& v, const std::string& at, SoundNode& node, RecipeReader& r, int depth) {
    if (!r.require(v, "items", at)) return;
    const nlohmann::json& items = v["items"];
    const std::string itemsAt = RecipeReader::child(at, "items");
    if (!items.is_array() || items.empty()) {
        r.error(itemsAt, "expected a non-empty array of sounds");
        return;
    }
    for (size_t i = 0; i < items.size(); ++i)
        node.items.push_back(parseNode(items[i], RecipeReader::child(itemsAt, i), r, depth + 1));
}

SoundNode parseNode(const nlohmann::json& v, const std::string& at, RecipeReader& r, int depth) {
    SoundNode node;
    if (depth > kMaxDepth) {
        r.error(at, fmt::format("sounds nested deeper than {} levels", kMaxDepth));
        return node;
    }
    if (!v.is_object()) {
        r.error(at, "expected an object");
        return node;
    }
    if (!r.require(v, "type", at)) return node;
    // The index of the matched word is cast straight to the enum, so this list must keep the order
    // of SoundNode::Kind; the wave and color lists below depend on their enums in the same way.
    // The fallback -1 marks a type that gave no kind.
    const int kind = r.choice(v, "type", at, -1, {"tone", "noise", "silence", "sequence", "layer"});
    if (kind < 0) return node;
    node.kind = SoundNode::Kind(kind);

    const bool leaf = node.kind == SoundNode::Kind::Tone || node.kind == SoundNode::Kind::Noise;
    // Each kind names the members it accepts. The result is ignored on purpose: reading goes on,
    // so wrong values in the same node are reported in the same run.
    switch (node.kind) {
        case SoundNode::Kind::Tone:
            r.object(v, at,
                     {"type", "delay", "gain", "duration", "envelope", "lowpass", "highpass", "wave", "frequency",
                      "frequencyEnd", "sweep", "duty", "vibratoRate", "vibratoDepth"});
            break;
        case SoundNode::Kind::Noise:
            r.object(v, at, {"type", "delay", "gain", "duration", "envelope", "lowpass", "highpass", "color"});
            break;
        case SoundNode::Kind::Silence:
            r.object(v, at, {"type", "delay", "duration"});
            break;
        case SoundNode::Kind::Sequence:
            r.object(v, at, {"type", "delay", "gain", "items", "gap", "repeat"});
            break;
        case SoundNode::Kind::Layer:
            r.object(v, at, {"type", "delay", "gain", "items"});
            break;
    }

    const float maxSeconds = float(kMaxClipSeconds);
    node.delay = r.number(v, "delay", at, 0.0f, 0.0f, maxSeconds);
    node.gain = r.number(v, "gain", at, 1.0f, 0.0f, 8.0f);

    if (leaf || node.kind == SoundNode::Kind::Silence) {
        if (r.require(v, "duration", at)) node.duration = r.number(v, "duration", at, 0.0f, 0.0005f, maxSeconds);
    }
    if (leaf) {
        if (v.contains("envelope")) parseEnvelope(v["envelope"], RecipeReader::child(at, "envelope"), node, r);
        const Envelope& e = node.envelope;
        // Keeps the release from starting before attack and decay are over, which envelopeAt
        // relies on. The defaults count as well: a 0.005 s tone without an envelope fails, as
        // 0.002 + 0 + 0.005 is 0.007 s. The small margin absorbs float rounding, and a duration of
        // 0 is skipped because a missing one has been reported already.
        if (node.duration > 0 && e.attack + e.decay + e.release > node.duration + 1e-6f) {
            r.error(RecipeReader::child(at, "envelope"),
                    fmt::format("attack + decay + release ({}s) is longer than the duration ({}s)",
                                e.attack + e.decay + e.release, node.duration));
        }
        node.lowpass = r.number(v, "lowpass", at, 0.0f, 0.0f, kNyquist);
        node.highpass = r.number(v, "highpass", at, 0.0f, 0.0f, kNyquist);
    }
    if (node.kind == SoundNode::Kind::Tone) {
        node.wave = Waveform(r.choice(v, "wave", at, 0, {"sine", "square", "saw", "triangle"}));
        if (r.require(v, "frequency", at)) node.frequency = r.number(v, "frequency", at, 440.0f, 1.0f, kNyquist);
        // Must follow the read of frequency, which is its fallback: a tone without frequencyEnd
        // holds its pitch. The minimum of 1 Hz also keeps the ratio in an exponential sweep
        // finite.
        node.frequencyEnd = r.number(v, "frequencyEnd", at, node.frequency, 1.0f, kNyquist);
        node.exponentialSweep = r.choice(v, "sweep", at, 0, {"exponential", "linear"}) == 0;
        node.duty = r.number(v, "duty", at, 0.5f, 0.01f, 0.99f);
        node.vibratoRate = r.number(v, "vibratoRate", at, 0.0f, 0.0f, 100.0f);
        node.vibratoDepth = r.number(v, "vibratoDepth", at, 0.0f, 0.0f, 24.0f);
    }
    if (node.kind == SoundNode::Kind::Noise)
        node.color = NoiseColor(r.choice(v, "color", at, 0, {"white", "pink", "brown"}));
    if (node.kind == SoundNode::Kind::Sequence) {
        node.gap = r.number(v, "gap", at, 0.0f, 0.0f, maxSeconds);
        node.repeat = r.integer(v, "repeat", at, 1, 1, 1000);
    }
    if (node.kind == SoundNode::Kind::Sequence || node.kind == SoundNode::Kind::Layer)
        parseItems(v, at, node, r, depth);
    return node;
}

}  // namespace

ClipRecipe parseClipRecipe(const std::string& name, const nlohmann::json& value, const std::string& pointer,
                           RecipeReader& r) {
    ClipRecipe recipe;
    recipe.name = name;
    if (!value.is_object()) {
        r.error(pointer, "expected an object");
        return recipe;
    }
    // A clip is one sound node plus an optional peak level for the whole.
    nlohmann::json node = value;
    recipe.peak = r.number(value, "peak", pointer, 0.0f, 0.0f, 1.0f);
    // Done on a copy because value is const; parseNode accepts no "peak" in any kind of node, so
    // leaving it in would count as an unknown member.
    node.erase("peak");
    // The reader is shared by all clips of a file, so the count is compared rather than ok()
    // asked: an error in an earlier clip must not hide that this one is too long.
    const size_t before = r.errors().size();
    recipe.root = parseNode(node, pointer, r, 0);
    if (r.errors().size() == before) {
        const double seconds = recipe.root.length();
        // The limits on single numbers don't bound the whole: a 1 s tone repeated 1000 times
        // passes each of them and lasts 1000 s. This check also caps the buffer the synthesiser
        // allocates.
        if (seconds > kMaxClipSeconds)
            r.error(pointer,
                    fmt::format("the clip lasts {:.3f}s, more than the {}s allowed", seconds, kMaxClipSeconds));
    }
    return recipe;
}

}  // namespace engine
