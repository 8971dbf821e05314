// The scene-flow behaviours, registered for scene data and the console.
#include "engine/core/Registry.h"

namespace game {

void registerLoadLevelScript(engine::Registry&);
void registerLoad(engine::Registry&);
void registerAsyncScene(engine::Registry&);
void registerLoadAdditive(engine::Registry&);
void registerLoadCharacters(engine::Registry&);
void registerPauseMenu(engine::Registry&);

void registerScenesBehaviours(engine::Registry& r) {
    registerLoadLevelScript(r);
    registerLoad(r);
    registerAsyncScene(r);
    registerLoadAdditive(r);
    registerLoadCharacters(r);
    registerPauseMenu(r);
}

}  // namespace game
