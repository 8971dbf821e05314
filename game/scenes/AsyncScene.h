// Loads the scene `sceneid` behind the loading bar as soon as it starts.
#pragma once

#include "game/scenes/LoadingScreen.h"

namespace game {

class AsyncScene : public GameBehaviour {
public:
    int sceneid = 1;
    engine::Ref<engine::Image> loadbar;
    engine::Ref<engine::Text> bartxt;
    AsyncOperation asyncOperation;

    void start() override;
    TimedSequence LoadSceneCor();
};

}  // namespace game
