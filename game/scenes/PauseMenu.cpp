/*
 * Switches the driving scene between running and paused. The key, the buttons and the start all go
 * through `apply`, which sets the flag, the time scale and the panel together so that they stay in
 * step.
 */
#include "game/scenes/PauseMenu.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

// Also hides a panel that the scene data left visible.
void PauseMenu::start() { apply(false); }

void PauseMenu::lateUpdate() {
    engine::Runtime* rt = runtime();
    if (rt && rt->input().pressed(engine::Action::Pause)) apply(!paused_);
}

void PauseMenu::apply(bool paused) {
    paused_ = paused;
    if (engine::Runtime* rt = runtime()) rt->setTimeScale(paused ? 0.0f : 1.0f);
    if (panel) panel->setActive(paused);
}

void PauseMenu::Pause() { apply(!paused_); }
void PauseMenu::Resume() { apply(false); }

void PauseMenu::Garage() {
    // The time scale belongs to the runtime, so it is set back before the scene is replaced.
    apply(false);
    scenes().loadScene(garageScene);
}

void PauseMenu::Quit() {
    apply(false);
    if (engine::Runtime* rt = runtime()) rt->requestQuit();
}

void registerPauseMenu(engine::Registry& r) {
    r.add<PauseMenu>("PauseMenu")
        .field("panel", &PauseMenu::panel)
        .field("garageScene", &PauseMenu::garageScene)
        .readOnly("paused", &PauseMenu::paused)
        .op("Pause", &PauseMenu::Pause)
        .op("Resume", &PauseMenu::Resume)
        .op("Garage", &PauseMenu::Garage)
        .op("Quit", &PauseMenu::Quit);
}

}  // namespace game
