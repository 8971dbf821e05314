// A panel switch: 4 s of game time after its first frame, hides `Panel1` and shows `Panel2`.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class CanvasMoneyScript : public GameBehaviour {
public:
    engine::Ref<engine::Object> Panel1;
    engine::Ref<engine::Object> Panel2;

    void start() override;
    TimedSequence PanelSleep();
};

}  // namespace game
