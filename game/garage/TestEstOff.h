// The engine model chooser: every car carries alternative engine models under its object
// tagged "Engines" (each renderer there is one model, numbered in hierarchy order). The
// chooser shows the chosen model alone, remembers the choice per car in the store under the
// car's object name (-1: none), keeps it in the class-level `index` for the next level's
// engine sound, and has the vehicle kit load the car's saved tuning.
//
// Hooks: start() (first frame) runs testget (the read at 0.3 s, the show at 0.4 s) and loads
// the car's tuning; update() (every frame) looks up the "Engines" object again. A model
// number outside the list switches, stores and shows nothing.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "game/platform/GameBehaviour.h"
#include "game/state/SharedState.h"

namespace engine {
class Registry;
}

namespace game {

class TestEstOff : public GameBehaviour {
public:
    // The chosen engine model of the car last read or chosen; -1 none. Shared by the whole
    // process (game::shared::index).
    static inline int32_t& index = shared::index;

    // The engine models found by the last `off` (may be preset in scene data).
    std::vector<engine::Ref<engine::Renderer>> gm;
    // The active object tagged "Engines", looked up every frame.
    engine::Ref<engine::Object> engines;

    void start() override;
    void update() override;

    void testget();
    void buy(int buydind);
    void off(int model);
    void dalee();

    // 0.3 s: reads the car's stored choice into `index` (storing -1 when it has none) and
    // loads its tuning. 0.4 s: shows model `index`.
    TimedSequence startsave();
    TimedSequence startsave2();

private:
    // Shows model n of `gm` alone; false (nothing switched) when n is not in the list.
    bool showAlone(int n);
};

void registerTestEstOff(engine::Registry& r);

}  // namespace game
