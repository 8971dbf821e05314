// The garage's settings screen beyond the two graphics dropdowns: it shows what is in force
// when it starts (the dropdowns too, so a run at --quality 0 reads "Низкое"), and turns the
// sound sliders, the full-screen and vsync switches, the language choice and the key
// buttons into changes of the player's settings, which are kept for the next runs.
//
// A key button asks for the next key pressed (the window supplies it; Escape keeps the old
// one); meanwhile its label reads "Нажмите клавишу...". Labels follow the settings each frame.
#pragma once

#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
class SettingsService;
}  // namespace engine

namespace game {

class SettingsScreen : public GameBehaviour {
public:
    engine::Ref<engine::Dropdown> quality;
    engine::Ref<engine::Dropdown> shadows;
    engine::Ref<engine::Dropdown> language;
    engine::Ref<engine::Slider> masterVolume;
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Slider> engineVolume;
    engine::Ref<engine::Text> fullscreenText;
    engine::Ref<engine::Text> vsyncText;
    // One label per key action, in the settings' order: throttle, brake, steer left, steer
    // right, handbrake, get in or out, reset or reload.
    std::vector<engine::Ref<engine::Text>> keyTexts;

    void start();
    void update();

    void SetMasterVolume(float value);
    void SetEffectsVolume(float value);
    void SetEngineVolume(float value);
    void ToggleFullscreen();
    void ToggleVsync();
    // 0 Russian, 1 English; anything else changes nothing.
    void SetLanguage(int value);
    // Waits for a key for action `action` (0 to 6, as keyTexts).
    void Rebind(int action);

    // The dropdown entry that shows quality `level` (entries give 0, 3 and 5).
    static int qualityEntry(int level);

private:
    engine::SettingsService* settings() const;
};

void registerSettingsScreen(engine::Registry& r);

}  // namespace game
