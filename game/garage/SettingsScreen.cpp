/*
 * Connects the settings widgets to the settings service in both directions. start copies the
 * current settings into the dropdowns and sliders, and update rewrites the labels from them. The
 * widget actions send their changes through the service's change call, or beginRebind for a key,
 * and keep no copy here, so the labels are drawn from the service's state. The service is looked
 * up again at each use, and without it nothing is changed or shown.
 */
#include "game/garage/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/settings/SettingsService.h"

namespace game {

namespace {

constexpr const char* kOn = "Вкл.";
constexpr const char* kOff = "Выкл.";
constexpr const char* kPressAKey = "Нажмите клавишу...";

void setLabel(const engine::Ref<engine::Text>& t, const std::string& text) {
    // Assigned only when the text differs, since update comes here every frame; an unset label is
    // skipped.
    if (t && t->text != text) t->text = text;
}

// std::clamp would let NaN through, so non-finite values are caught first and become full volume.
// 1.5 gives 1, -0.2 gives 0.
float volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

}  // namespace

engine::SettingsService* SettingsScreen::settings() const {
    return runtime() ? runtime()->service<engine::SettingsService>() : nullptr;
}

// Levels between the dropdown's own fall to the next entry up, except 1, which joins 0: level 2
// shows entry 1, level 4 shows entry 2.
int SettingsScreen::qualityEntry(int level) { return level <= 1 ? 0 : (level <= 3 ? 1 : 2); }

void SettingsScreen::start() {
    engine::SettingsService* s = settings();
    if (!s) return;
    const engine::Settings& now = s->current();
    if (quality) quality->setValue(qualityEntry(now.quality));
    if (shadows) shadows->setValue(now.shadows ? 1 : 0);
    if (language) language->setValue(now.language == "en" ? 1 : 0);
    if (masterVolume) masterVolume->setValue(now.masterVolume);
    if (effectsVolume) effectsVolume->setValue(now.effectsVolume);
    if (engineVolume) engineVolume->setValue(now.engineVolume);
    // Fills the labels at once, so they are right as soon as the widgets are.
    update();
}

void SettingsScreen::update() {
    engine::SettingsService* s = settings();
    if (!s) return;
    const engine::Settings& now = s->current();
    setLabel(fullscreenText, now.fullscreen ? kOn : kOff);
    setLabel(vsyncText, now.vsync ? kOn : kOff);
    // Bounded by both counts: scene data may list fewer labels than there are actions, and extra
    // labels have no key to show.
    for (size_t i = 0; i < keyTexts.size() && i < engine::kBoundActionCount; ++i) {
        // At most one action waits for a key at a time; its label shows the prompt in place of the
        // old key.
        const bool waiting = s->rebinding() && size_t(*s->rebinding()) == i;
        setLabel(keyTexts[i], waiting ? kPressAKey : now.keys[i]);
    }
}

void SettingsScreen::SetMasterVolume(float value) {
    if (auto* s = settings()) s->change([v = volume(value)](engine::Settings& x) { x.masterVolume = v; });
}

void SettingsScreen::SetEffectsVolume(float value) {
    if (auto* s = settings()) s->change([v = volume(value)](engine::Settings& x) { x.effectsVolume = v; });
}

void SettingsScreen::SetEngineVolume(float value) {
    if (auto* s = settings()) s->change([v = volume(value)](engine::Settings& x) { x.engineVolume = v; });
}

void SettingsScreen::ToggleFullscreen() {
    // The flip is made inside the change, on the value held there, and update then shows the new
    // state without waiting for the next frame.
    if (auto* s = settings()) s->change([](engine::Settings& x) { x.fullscreen = !x.fullscreen; });
    update();
}

void SettingsScreen::ToggleVsync() {
    if (auto* s = settings()) s->change([](engine::Settings& x) { x.vsync = !x.vsync; });
    update();
}

void SettingsScreen::SetLanguage(int value) {
    if (value != 0 && value != 1) return;
    if (auto* s = settings()) s->change([value](engine::Settings& x) { x.language = value == 1 ? "en" : "ru"; });
}

void SettingsScreen::Rebind(int action) {
    // The range is checked before the cast, so only numbers below kBoundActionCount become a
    // BoundAction.
    if (action < 0 || size_t(action) >= engine::kBoundActionCount) return;
    if (auto* s = settings()) s->beginRebind(engine::BoundAction(action));
    update();
}

void registerSettingsScreen(engine::Registry& r) {
    r.add<SettingsScreen>("SettingsScreen")
        .field("quality", &SettingsScreen::quality)
        .field("shadows", &SettingsScreen::shadows)
        .field("language", &SettingsScreen::language)
        .field("masterVolume", &SettingsScreen::masterVolume)
        .field("effectsVolume", &SettingsScreen::effectsVolume)
        .field("engineVolume", &SettingsScreen::engineVolume)
        .field("fullscreenText", &SettingsScreen::fullscreenText)
        .field("vsyncText", &SettingsScreen::vsyncText)
        .field("keyTexts", &SettingsScreen::keyTexts)
        .op("SetMasterVolume", &SettingsScreen::SetMasterVolume)
        .op("SetEffectsVolume", &SettingsScreen::SetEffectsVolume)
        .op("SetEngineVolume", &SettingsScreen::SetEngineVolume)
        .op("ToggleFullscreen", &SettingsScreen::ToggleFullscreen)
        .op("ToggleVsync", &SettingsScreen::ToggleVsync)
        .op("SetLanguage", &SettingsScreen::SetLanguage)
        .op("Rebind", &SettingsScreen::Rebind);
}

}  // namespace game
