// The garage's records panel: on its first frame, and whenever `Refresh` is called (the
// button that opens the panel does), writes the player's records into `list`, one line each:
// the speed-test targets that have a time, then the race time and lap of each level, then
// each hunt wave; "-" where there is no record yet.
#pragma once

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace game {

class RecordsPanel : public GameBehaviour {
public:
    engine::Ref<engine::Text> list;

    void start() override { Refresh(); }
    void Refresh();
};

}  // namespace game
