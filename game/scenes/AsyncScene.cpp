/*
 * Passes its own fields to the shared loading sequence, with itself as the owner of the run and
 * `asyncOperation` as the place where the load handle is kept.
 */
#include "game/scenes/AsyncScene.h"

#include "engine/core/Registry.h"

namespace game {

void AsyncScene::start() { startSequence(LoadSceneCor()); }

TimedSequence AsyncScene::LoadSceneCor() {
    return runLoadingScreen(this, &asyncOperation, loadbar, bartxt, kLoadingLabel3, sceneid);
}

void registerAsyncScene(engine::Registry& r) {
    r.add<AsyncScene>("AsyncScene")
        .field("sceneid", &AsyncScene::sceneid)
        .field("loadbar", &AsyncScene::loadbar)
        .field("bartxt", &AsyncScene::bartxt);
}

}  // namespace game
