/*
 * Turns play and stop requests into mixer voices. The source's own clip has one voice, voice_,
 * which volume, loop and isPlaying() act on, while one-shots are kept in a separate list so that
 * stop() can reach them. Without a runtime or an audio system the calls make no sound, and the
 * settings are still stored for later plays.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/scene/AssetCatalog.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem* AudioSource::audio() const {
    Runtime* rt = runtime();
    return rt ? rt->service<AudioSystem>() : nullptr;
}

void AudioSource::report(const std::string& clipName) const {
    Runtime* rt = runtime();
    // The event, with its object path, is put together only when someone listens.
    if (rt && rt->events().listening())
        rt->events().emit({{"event", "play"}, {"source", object().path()}, {"clip", clipName}});
}

void AudioSource::setVolume(float volume) {
    // Negative and non-finite values become 0, and there is no upper limit. One-shots already
    // started keep the volume they began with.
    volume_ = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    if (AudioSystem* a = audio()) a->mixer().setVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioSystem* a = audio()) a->mixer().setLoop(voice_, loop_);
}

void AudioSource::play() {
    if (clip.empty() || !runtime()) return;
    // Reported before the audio system is looked up, so plays show up on the event channel even
    // without one.
    report(clip.name);
    AudioSystem* a = audio();
    if (!a) return;
    // Stopped before voice_ is overwritten; otherwise the old voice would play on with no id left
    // to stop it.
    a->mixer().stop(voice_);
    voice_ = a->mixer().play(a->clips().get(clip.name), {.volume = volume_, .loop = loop_});
}

void AudioSource::playOneShot(std::string clipName) {
    if (clipName.empty() || !runtime()) return;
    report(clipName);
    AudioSystem* a = audio();
    if (!a) return;
    // Forget one-shots that have ended, so the list stays as long as what is still heard.
    std::erase_if(oneShots_, [&](VoiceId id) { return !a->mixer().isPlaying(id); });
    // An id that tests false is not kept, as there is no voice to stop later.
    if (VoiceId id = a->mixer().play(a->clips().get(clipName), {.volume = volume_})) oneShots_.push_back(id);
}

void AudioSource::stop() {
    AudioSystem* a = audio();
    if (!a) return;
    a->mixer().stop(voice_);
    voice_ = {};
    for (VoiceId id : oneShots_) a->mixer().stop(id);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    return a && a->mixer().isPlaying(voice_);
}

void AudioSource::onActivate() {
    if (playOnAwake) play();
}

void AudioSource::onDeactivate() {
    // oneShots_ is left alone, so a later stop() can still silence them.
    if (AudioSystem* a = audio()) a->mixer().stop(voice_);
    voice_ = {};
}

void registerAudioTypes(Registry& r) {
    // Scene data names clips by the names in the shipped recipes.
    AssetCatalog::instance().addSource(ClipAsset::kName, [] {
        // Loads a library of its own on each call, so the names can be listed without a running
        // audio system.
        std::vector<std::string> errors;
        ClipLibrary library;
        library.loadFile(ClipLibrary::defaultPath(), errors);
        return library.names();
    });
    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("play", &AudioSource::play)
        .op("playOneShot", &AudioSource::playOneShot)
        .op("stop", &AudioSource::stop);
}

}  // namespace engine
