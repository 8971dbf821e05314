/*
 * Runs one timed sequence from the first frame, with the scene change as its last step.
 */
#include "game/scenes/Load.h"

#include "engine/core/Registry.h"

namespace game {

void Load::start() { startSequence(LoadMenu()); }

TimedSequence Load::LoadMenu() {
    co_await wait(1.0);
    scenes().loadScene(1);
}

void registerLoad(engine::Registry& r) { r.add<Load>("Load"); }

}  // namespace game
