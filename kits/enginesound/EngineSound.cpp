/*
 * Ties an engine voice to a component's active time: activation builds the voice and hands it to
 * the mixer, updates feed it RPM, load and volume, and deactivation stops it. The voice and its
 * mixer id are kept in step, so a start first stops the old voice and a failed start leaves
 * neither. The scene helpers find, enable or collect these components, and registration exposes
 * the recipe and volume as fields.
 */
#include "kits/enginesound/EngineSound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "kits/enginesound/EngineRecipeBook.h"
#include "kits/enginesound/EngineVoice.h"
#include "kits/enginesound/RpmSource.h"

namespace kits::enginesound {

namespace {

// The same object and recipe give the same noise from run to run (FNV-1a).
uint32_t seedFor(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

const RpmSource* EngineSound::rpmSource() const {
    for (const auto& c : object().root().components())
        if (auto* source = dynamic_cast<const RpmSource*>(c.get())) return source;
    return nullptr;
}

void EngineSound::onActivate() {
    engine::Behaviour::onActivate();
    startVoice();
}

void EngineSound::onDeactivate() {
    stopVoice();
    engine::Behaviour::onDeactivate();
}

void EngineSound::update() {
    // There is no voice if the last start failed, for instance on an unknown recipe name; updates
    // then do nothing until the next activation.
    if (!voice_) return;
    // The console may switch the recipe while it plays.
    if (voice_->recipe().name != recipe) {
        startVoice();
        if (!voice_) return;
    }
    follow();
    if (engine::AudioSystem* audio = runtime() ? runtime()->service<engine::AudioSystem>() : nullptr)
        audio->mixer().setVolume(voiceId_, volume);
}

void EngineSound::follow() {
    if (const RpmSource* source = rpmSource()) {
        voice_->setRpm(source->engineRpm());
        voice_->setLoad(source->engineLoad());
    } else {
        // Zero lies below the recipe's range, and EngineVoice clamps it up to idleRpm.
        voice_->setRpm(0.0f);  // plays at idle
        voice_->setLoad(0.0f);
    }
}

void EngineSound::startVoice() {
    stopVoice();
    engine::Runtime* rt = runtime();
    engine::AudioSystem* audio = rt ? rt->service<engine::AudioSystem>() : nullptr;
    const EngineRecipe* r = EngineRecipeBook::shipped().find(recipe);
    if (!audio || !r) return;
    // The object's path is part of the seed, so two objects with the same recipe normally get
    // different noise and cylinder unevenness.
    voice_ = std::make_shared<EngineVoice>(*r, seedFor(object().path() + "|" + recipe));
    // Start at the car's present RPM, so the voice does not glide up from idle.
    follow();
    voiceId_ = audio->mixer().playStream(voice_, {.volume = volume, .group = engine::VoiceGroup::Engine});
    // Without a mixer id nothing plays, and a voice kept here would make update() treat it as
    // running.
    if (!voiceId_) voice_.reset();
}

void EngineSound::stopVoice() {
    if (voiceId_) {
        engine::Runtime* rt = runtime();
        if (engine::AudioSystem* audio = rt ? rt->service<engine::AudioSystem>() : nullptr)
            audio->mixer().stop(voiceId_);
    }
    voiceId_ = {};
    voice_.reset();
}

EngineSound* findFirstEngineSound(const engine::Scene& scene) { return scene.findComponent<EngineSound>(); }

EngineSound* switchOnEngineSound(const engine::Scene& scene) {
    EngineSound* playing = nullptr;
    scene.forEachObject([&](engine::Object& o) {
        // The callback cannot end the walk, so the test on playing keeps the first match from
        // being overwritten.
        if (playing || !o.live()) return;
        for (EngineSound* s : o.getComponents<EngineSound>())
            if (!playing && s->enabled()) playing = s;
    });
    if (playing) return playing;
    EngineSound* first = findFirstEngineSound(scene);
    if (first) first->setEnabled(true);
    return first;
}

std::vector<engine::Ref<EngineSound>> collectEngineSounds(const engine::Object& under) {
    std::vector<engine::Ref<EngineSound>> out;
    for (EngineSound* s : under.getComponentsInChildren<EngineSound>()) out.emplace_back(s);
    return out;
}

void registerEngineSoundTypes(engine::Registry& r) {
    // The choices are taken once, at registration, and this call loads the shipped book if nothing
    // has yet.
    r.add<EngineSound>("EngineSound")
        .choice("recipe", &EngineSound::recipe, EngineRecipeBook::shipped().names())
        .field("volume", &EngineSound::volume);
}

}  // namespace kits::enginesound
