#include "engine/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {

NullAudioOutput::NullAudioOutput(Mixer& mixer, double keepSeconds)
    : mixer_(mixer), keepFloats_(size_t(std::max(0.0, keepSeconds) * kAudioSampleRate) * Mixer::kChannels) {}

void NullAudioOutput::tick(double seconds) {
    mixer_.collect();
    if (!(seconds > 0.0)) return;
    // A stall of more than a second is not worth catching up on.
    const double wanted = std::min(seconds, 1.0) * kAudioSampleRate + carry_;
    // The epsilon absorbs rounding in the caller's frame length (1/144 s is not exact).
    const double whole = std::floor(wanted + 1e-6);
    carry_ = wanted - whole;
    const size_t frames = size_t(whole);
    if (frames == 0) return;
    frames_ += frames;
    if (!capturing_) {
        mixer_.advance(int(frames));
        mixer_.collect();
        return;
    }

    const size_t start = captured_.size();
    captured_.resize(start + frames * Mixer::kChannels);
    mixer_.mix(captured_.data() + start, int(frames));

    // Trim in large steps so a long headless run costs amortised constant time per frame.
    if (captured_.size() > 2 * keepFloats_ + 2 * Mixer::kChannels * kAudioSampleRate) {
        captured_.erase(captured_.begin(), captured_.end() - ptrdiff_t(keepFloats_));
    }
    mixer_.collect();
}

}  // namespace engine
