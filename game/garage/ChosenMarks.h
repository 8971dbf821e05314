// Marks what the garage has chosen for the car shown, every frame: the mark (a child object
// named "Chosen") of the engine model button at the chosen model (TestEstOff's `index`) and
// of the paint button at the stored paint number ("Ind") is shown, every other mark hidden;
// and only as many model buttons are shown as the car has engine models (renderers under
// its object tagged "Engines").
#pragma once

#include <vector>

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ChosenMarks : public GameBehaviour {
public:
    // The engine model buttons, model 0 first, and the paint buttons, paint 0 first.
    std::vector<engine::Ref<engine::Object>> modelButtons;
    std::vector<engine::Ref<engine::Object>> paintButtons;

    void update() override;
};

void registerChosenMarks(engine::Registry& r);

}  // namespace game
