/*
 * Keeps the list of playing voices and sums them into interleaved stereo blocks. play and
 * playStream build a Voice and addVoice gives it an id, by which later calls find it. mix produces
 * samples, while advance only moves the voices on by the same number of frames. One mutex guards
 * the voices, volumes and frame count; find, collectLocked, mixVoice and advanceVoice expect it to
 * be held already. A voice that runs out is only marked ended, and is erased later by collect,
 * stop or the next addVoice.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kScratchFrames = 512;

// Balance law: the centre keeps a clip at its recorded level on both sides; turning toward
// one side fades the other out.
void panGains(float volume, float pan, float& left, float& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // With volume 0.8 and pan 0.5 the left side gets 0.8 * 0.5 = 0.4 and the right stays at 0.8.
    left = volume * std::min(1.0f, 1.0f - pan);
    right = volume * std::min(1.0f, 1.0f + pan);
}

}  // namespace

// The scratch size is also the largest chunk mixVoice asks of a stream. Reserving means the first
// 64 voices cause no reallocation.
Mixer::Mixer() : scratch_(kScratchFrames) { voices_.reserve(64); }

VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, VoiceParams params) {
    // Empty clips must stay out: a looping one would never get mixVoice through its block, and
    // would make advanceVoice take a remainder by zero.
    if (!clip || clip->samples.empty()) return {};
    Voice v;
    v.clip = std::move(clip);
    v.volume = std::max(0.0f, params.volume);
    v.pan = params.pan;
    v.loop = params.loop;
    v.group = params.group;
    return addVoice(std::move(v));
}

// params.loop is not used here: neither mixing nor advancing ends a stream, so it plays until stop
// or stopAll.
VoiceId Mixer::playStream(std::shared_ptr<VoiceStream> stream, VoiceParams params) {
    if (!stream) return {};
    Voice v;
    v.stream = std::move(stream);
    v.volume = std::max(0.0f, params.volume);
    v.pan = params.pan;
    v.group = params.group;
    return addVoice(std::move(v));
}

VoiceId Mixer::addVoice(Voice voice) {
    std::lock_guard lock(mutex_);
    // Ended voices are cleared first so that they don't count against the limit. At the limit the
    // new voice is refused with an empty id, and no playing one is cut.
    collectLocked();
    if (voices_.size() >= kMaxVoices) return {};
    voice.id = nextId_++;
    VoiceId id{voice.id};
    voices_.push_back(std::move(voice));
    return id;
}

// An ended voice counts as gone even before it is erased. The pointer holds only while the lock
// does, since adding or erasing voices can move the others.
Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id.value && !v.ended) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id.value && !v.ended) return &v;
    return nullptr;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->ended = true;
    collectLocked();
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->volume = std::max(0.0f, volume);
}

void Mixer::setPan(VoiceId id, float pan) {
    std::lock_guard lock(mutex_);
    // Stored as given; panGains clamps it when the voice is next mixed or advanced.
    if (Voice* v = find(id)) v->pan = pan;
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    // Turning the loop off lets the clip play on to the end of its current pass, where it ends.
    if (Voice* v = find(id)) v->loop = loop;
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

std::optional<double> Mixer::position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    if (!v) return std::nullopt;
    // The place within the clip, which starts again with each loop; for a stream neither mix nor
    // advance moves it.
    return double(v->position) / kAudioSampleRate;
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; }));
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(0.0f, volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::setGroupVolume(VoiceGroup group, float volume) {
    std::lock_guard lock(mutex_);
    groups_[int(group)] = std::max(0.0f, volume);
}

float Mixer::groupVolume(VoiceGroup group) const {
    std::lock_guard lock(mutex_);
    return groups_[int(group)];
}

// Drops the ended voices together with their hold on clips and streams, which mix and advance
// leave in place.
void Mixer::collect() {
    std::lock_guard lock(mutex_);
    collectLocked();
}

void Mixer::collectLocked() {
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

void Mixer::mix(float* out, int frames) {
    assert(frames >= 0 && "Mixer::mix: negative frame count");
    if (frames <= 0) return;
    // The voices add into the buffer, so it has to start at zero.
    std::memset(out, 0, sizeof(float) * size_t(frames) * kChannels);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (!v.ended) mixVoice(v, out, frames);
    const float master = master_;
    // Clamping after the master volume lets a loud sum be turned down without distortion: 0.8 +
    // 0.7 at master 0.5 gives 0.75.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
    framesMixed_ += uint64_t(frames);
}

void Mixer::advance(int frames) {
    assert(frames >= 0 && "Mixer::advance: negative frame count");
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (!v.ended) advanceVoice(v, frames);
    framesMixed_ += uint64_t(frames);
}

// mixVoice's bookkeeping without its samples: the gains reach their targets, a clip's place
// moves on (a looping one wraps, ending a block at its very end as mixVoice does), a stream
// skips.
void Mixer::advanceVoice(Voice& v, int frames) {
    panGains(v.volume, v.pan, v.gainL, v.gainR);
    v.fresh = false;
    if (v.stream) {
        v.stream->skip(frames);
        return;
    }
    const size_t size = v.clip->samples.size();
    if (!v.loop) {
        // From 900 in a clip of 1000, 200 more frames stop at 1000 and end the voice.
        v.position = std::min(size, v.position + size_t(frames));
        if (v.position >= size) v.ended = true;
        return;
    }
    const size_t from = v.position >= size ? 0 : v.position;
    // The -1 and +1 make the result run from 1 to size instead of 0 to size - 1. In a clip of 100,
    // from 90, 10 frames give 100 and 15 give 5.
    v.position = (from + size_t(frames) - 1) % size + 1;
}

// Adds one voice into `out`. Gains ramp linearly across the block from the last block's, so
// a volume or pan change never clicks.
void Mixer::mixVoice(Voice& v, float* out, int frames) {
    float targetL, targetR;
    panGains(v.volume * groups_[int(v.group)], v.pan, targetL, targetR);
    // A new voice has no earlier block to ramp from, so it starts at its targets and its attack
    // isn't softened.
    if (v.fresh) {
        v.gainL = targetL;
        v.gainR = targetR;
        v.fresh = false;
    }
    const float stepL = (targetL - v.gainL) / float(frames);
    const float stepR = (targetR - v.gainR) / float(frames);
    float gl = v.gainL, gr = v.gainR;

    int done = 0;
    if (v.stream) {
        while (done < frames) {
            // Streams are generated in pieces that fit the scratch buffer: 1200 frames come as
            // 512, 512 and 176.
            const int n = std::min(frames - done, kScratchFrames);
            v.stream->generate(scratch_.data(), n);
            float* o = out + size_t(done) * kChannels;
            for (int i = 0; i < n; ++i) {
                // Stepping before use makes the block's last sample land on the target gain.
                gl += stepL;
                gr += stepR;
                o[2 * i] += scratch_[size_t(i)] * gl;
                o[2 * i + 1] += scratch_[size_t(i)] * gr;
            }
            done += n;
        }
    } else {
        const std::vector<float>& s = v.clip->samples;
        while (done < frames) {
            // Checked at the top because an earlier block may have stopped exactly at the clip's
            // end. A clip that isn't looping adds nothing to the rest of the block.
            if (v.position >= s.size()) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                v.position = 0;
            }
            // At least 1, as the position is inside the clip here, so the loop always moves
            // forward.
            const int n = int(std::min<size_t>(size_t(frames - done), s.size() - v.position));
            const float* src = s.data() + v.position;
            float* o = out + size_t(done) * kChannels;
            for (int i = 0; i < n; ++i) {
                gl += stepL;
                gr += stepR;
                o[2 * i] += src[i] * gl;
                o[2 * i + 1] += src[i] * gr;
            }
            v.position += size_t(n);
            done += n;
        }
        // A clip that ran out exactly at the block's end has ended too.
        if (!v.loop && v.position >= s.size()) v.ended = true;
    }
    // Stores the exact targets, so rounding in the steps can't build up from block to block.
    v.gainL = targetL;
    v.gainR = targetR;
}

}  // namespace engine
