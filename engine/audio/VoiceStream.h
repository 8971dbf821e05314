// A source of samples computed while playing (an engine voice, say) rather than read from a clip.
#pragma once

namespace engine {

class VoiceStream {
public:
    virtual ~VoiceStream() = default;

    // Fills `out` with `frames` mono samples at kAudioSampleRate. Called on the audio thread
    // from inside Mixer::mix with the mixer's lock held: it must not block, allocate or free.
    // Parameters that the main thread changes while it plays must be atomics.
    virtual void generate(float* out, int frames) = 0;

    // Moves on by `frames` samples that nobody hears (headless output): a stream that can keep
    // its state without computing them does so; this default computes and drops them. Same
    // thread rules as generate().
    virtual void skip(int frames) {
        float scratch[256];
        for (int done = 0; done < frames; done += 256) generate(scratch, frames - done < 256 ? frames - done : 256);
    }
};

}  // namespace engine
