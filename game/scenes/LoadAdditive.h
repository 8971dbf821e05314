// Five buttons' actions, each loading scene 1 to 5 behind the loading bar.
#pragma once

#include "game/scenes/LoadingScreen.h"

namespace game {

// The five actions differ only in the build index: each starts a sequence that `loading` builds
// from the same bar, text and handle.
class LoadAdditive : public GameBehaviour {
public:
    engine::Ref<engine::Image> LoadBar;
    engine::Ref<engine::Text> BarTxt;
    // One handle for all five actions. A second action replaces it after its own 1 s wait, and
    // from then on both running sequences show the newer load.
    AsyncOperation asyncOperation;

    void load1() { startSequence(LoadSceneCor1()); }
    void load2() { startSequence(LoadSceneCor2()); }
    void load3() { startSequence(LoadSceneCor3()); }
    void load4() { startSequence(LoadSceneCor4()); }
    void load5() { startSequence(LoadSceneCor5()); }

    TimedSequence LoadSceneCor1() { return loading(1); }
    TimedSequence LoadSceneCor2() { return loading(2); }
    TimedSequence LoadSceneCor3() { return loading(3); }
    TimedSequence LoadSceneCor4() { return loading(4); }
    TimedSequence LoadSceneCor5() { return loading(5); }

private:
    TimedSequence loading(int index) {
        return runLoadingScreen(this, &asyncOperation, LoadBar, BarTxt, kLoadingLabel4, index);
    }
};

}  // namespace game
