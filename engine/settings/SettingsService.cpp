/*
 * Keeps two copies of the settings, the saved one and the one in force, and carries changes to the
 * engine's services and to the file. An edit goes through change(), which marks the file dirty and
 * calls apply(); endFrame() or saveNow() writes it later. The constructor applies nothing: call
 * apply() before the first endFrame(), or a differing GraphicsQuality level is taken for the
 * player's choice and stored.
 */
#include "engine/settings/SettingsService.h"

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/scene/ContentDir.h"
#include "engine/settings/SettingsFile.h"
#include "engine/ui/TextLanguage.h"

namespace engine {

SettingsService::SettingsService(Runtime& runtime, std::string path, Settings saved, Settings inForce)
    : runtime_(runtime), path_(std::move(path)), saved_(std::move(saved)), inForce_(std::move(inForce)) {}

void SettingsService::apply() {
    if (auto* audio = runtime_.service<AudioSystem>()) {
        audio->mixer().setMasterVolume(inForce_.masterVolume);
        audio->mixer().setGroupVolume(VoiceGroup::Effects, inForce_.effectsVolume);
        audio->mixer().setGroupVolume(VoiceGroup::Engine, inForce_.engineVolume);
    }
    if (auto* q = runtime_.service<GraphicsQuality>()) {
        q->setShadowsAllowed(inForce_.shadows);
        // When the change came from endFrame(), the level already matches and is not set again.
        if (q->level() != inForce_.quality) q->setLevel(inForce_.quality, true);
    }
    // Texts are looked up as they are drawn, so a new language shows from the next frame.
    if (auto* language = runtime_.service<TextLanguage>(); language && language->code() != inForce_.language) {
        std::vector<std::string> problems;
        if (inForce_.language == "ru")
            language->reset();
        else if (!language->load(ContentDir::standard().textTable(inForce_.language), inForce_.language, problems))
            for (auto& p : problems) std::fprintf(stderr, "drivetown: %s\n", p.c_str());
    }
}

void SettingsService::finishRebind(const std::string& keyName) {
    if (!rebinding_ || keyName.empty()) return;
    const size_t a = size_t(*rebinding_);
    rebinding_.reset();
    // change() runs this on both copies, so each swaps with its own old key. With throttle on W
    // and brake on S, giving S to throttle puts brake on W. The loop must run before the last
    // assignment, which overwrites that old key.
    change([&](Settings& s) {
        for (size_t i = 0; i < kBoundActionCount; ++i)
            if (i != a && s.keys[i] == keyName) s.keys[i] = s.keys[a];
        s.keys[a] = keyName;
    });
}

bool SettingsService::saveNow() {
    if (!dirty_) return true;
    std::string error;
    // Stamped before the attempt, so a failed write also waits out kSaveInterval; dirty_ stays set
    // and endFrame() tries again.
    lastSave_ = std::chrono::steady_clock::now();
    if (!SettingsFile::save(path_, saved_, error)) {
        if (!reportedFailure_) std::fprintf(stderr, "drivetown: the settings are not saved: %s\n", error.c_str());
        reportedFailure_ = true;
        return false;
    }
    dirty_ = false;
    return true;
}

void SettingsService::endFrame() {
    // The quality is the game's to set (the settings screen's dropdown); the setting follows.
    if (auto* q = runtime_.service<GraphicsQuality>(); q && q->level() != inForce_.quality) {
        const int level = q->level();
        change([level](Settings& s) { s.quality = level; });
    }
    // Groups quick changes: after a write at 0 ms, edits at 100 and 300 ms go out together in the
    // first frame from 500 ms on.
    if (dirty_ && std::chrono::steady_clock::now() - lastSave_ >= kSaveInterval) saveNow();
}

}  // namespace engine
