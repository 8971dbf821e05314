// Opens and closes the shown car's bonnet by turning its two bonnet objects about their own
// x axis: openhood turns Kapot by -90° and Kapot2 by +90°, back turns Kapot by +90° and
// Kapot2 by +270° (a full turn in all). The turns are relative; no open or closed state is
// kept. findhood takes the active objects tagged "Kapot" and "Kapot2". Widget actions only.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class openhoodcar : public GameBehaviour {
public:
    engine::Ref<engine::Object> Kapot;
    engine::Ref<engine::Object> Kapot2;

    void openhood();
    void back();
    void findhood();
};

void registeropenhoodcar(engine::Registry& r);

}  // namespace game
