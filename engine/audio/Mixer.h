// The mixer: sums playing voices into interleaved stereo float frames at kAudioSampleRate.
//
// A voice is a clip (with volume, pan, loop flag and a play position) or a stream that
// generates its samples as it plays. Every play starts a voice of its own, so a one-shot
// never cuts off a sound already playing; voices end when their clip runs out (unless
// looping) or when stopped.
//
// Threads: every operation but mix() belongs to the main thread; mix() is called by the
// output, from SDL's audio thread in the window or from the main thread headless. One short
// std::mutex guards the voice list: main-thread calls hold it for a few instructions, mix()
// for one block (tens of microseconds for dozens of voices). The audio thread never
// allocates or frees: a voice that ends inside mix() is only flagged, and the main thread
// drops it (and so releases its clip or stream) on its next call, e.g. collect().
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceStream.h"

namespace engine {

// Names one voice; 0 is no voice. Ids are never reused within a mixer.
struct VoiceId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VoiceId&) const = default;
};

// Each voice belongs to a group with a gain of its own, which the player's volume settings
// set: the engines' voices, and every other sound.
enum class VoiceGroup { Effects, Engine };

struct VoiceParams {
    // Linear gain, 0 silent, 1 as recorded.
    float volume = 1.0f;
    // -1 full left, 0 centre (full level on both sides), +1 full right.
    float pan = 0.0f;
    // Start again from the beginning when the clip runs out (streams always play on).
    bool loop = false;
    VoiceGroup group = VoiceGroup::Effects;
};

class Mixer {
public:
    static constexpr int kChannels = 2;
    // A play beyond this many live voices is dropped rather than cutting one off.
    static constexpr size_t kMaxVoices = 256;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts a new voice of `clip`; empty id if the clip is null or empty, or voices are full.
    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceParams params = {});
    // Starts a streaming voice; it plays until stopped.
    VoiceId playStream(std::shared_ptr<VoiceStream> stream, VoiceParams params = {});

    // Each of these does nothing for an id that has ended or never was.
    void stop(VoiceId id);
    void setVolume(VoiceId id, float volume);
    void setPan(VoiceId id, float pan);
    void setLoop(VoiceId id, bool loop);
    void stopAll();

    // True while the voice is playing (an ended one-shot reads false at once).
    bool isPlaying(VoiceId id) const;
    // Seconds played into the voice's clip (wrapping when looping), if it is playing.
    std::optional<double> position(VoiceId id) const;
    // Voices playing now.
    size_t voiceCount() const;

    // Linear gain applied to the sum.
    void setMasterVolume(float volume);
    float masterVolume() const;
    // Linear gain of one group's voices (1 by default); changes ramp like a voice's volume.
    void setGroupVolume(VoiceGroup group, float volume);
    float groupVolume(VoiceGroup group) const;

    // Drops voices that have ended, releasing their clips and streams. Main thread, once a
    // frame (the outputs' tick does it).
    void collect();

    // Writes `frames` interleaved stereo frames to `out` (2 * frames floats), overwriting it.
    // Samples are clamped to [-1, 1]. Called by the output, on any one thread at a time.
    void mix(float* out, int frames);
    // Plays `frames` frames that nobody hears: voices move on and end exactly as mix() would
    // have them, but no sample is computed (streams skip, see VoiceStream::skip).
    void advance(int frames);
    // Frames played by mix() and advance() so far.
    uint64_t framesMixed() const;

private:
    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<VoiceStream> stream;
        size_t position = 0;  // frames into the clip
        float volume = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        VoiceGroup group = VoiceGroup::Effects;
        bool ended = false;
        bool fresh = true;   // not mixed yet: start at the target gain, with no ramp
        float gainL = 0.0f;  // gains applied at the end of the previous block
        float gainR = 0.0f;
    };

    VoiceId addVoice(Voice voice);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void collectLocked();
    void mixVoice(Voice& v, float* out, int frames);
    static void advanceVoice(Voice& v, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    // Scratch for streaming voices, so mix() needs no allocation.
    std::vector<float> scratch_;
    uint64_t nextId_ = 1;
    uint64_t framesMixed_ = 0;
    float master_ = 1.0f;
    float groups_[2] = {1.0f, 1.0f};
};

}  // namespace engine
