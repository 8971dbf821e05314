// The pause screen of the driving scenes. The Pause key (Escape, a pad's Start) or `Pause`
// stops game time and shows `panel`; pressing it again, or `Resume`, hides the panel and
// lets time run. `Garage` leaves for the garage at once and `Quit` asks the application
// to close; both let time run first, since the next scene must not start frozen.
//
// The key is read after every behaviour's update, so whatever else in the scene answers the
// same key (the free road's own time stop) has had its say and this decides: the game is
// paused exactly while the panel shows. A scene starts unpaused.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class PauseMenu : public GameBehaviour {
public:
    // Shown while paused: the Resume, Garage and Quit buttons.
    engine::Ref<engine::Object> panel;
    // Build index of the garage.
    int garageScene = 1;

    bool paused() const { return paused_; }

    void Pause();
    void Resume();
    void Garage();
    void Quit();

    void start() override;
    void lateUpdate() override;

private:
    void apply(bool paused);
    bool paused_ = false;
};

void registerPauseMenu(engine::Registry& r);

}  // namespace game
