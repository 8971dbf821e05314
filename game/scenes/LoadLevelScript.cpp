#include "game/scenes/LoadLevelScript.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "game/platform/VehicleKit.h"

namespace game {

TimedSequence LoadLevelScript::LoadAfterHalfSecond(int buildIndex) {
    // Asked for while the game is paused, the change still happens: time runs again for
    // the half second (it would never pass otherwise, and the next scene would start frozen).
    if (engine::Runtime* rt = runtime(); rt && rt->timeScale() <= 0) rt->setTimeScale(1);
    co_await wait(0.5);
    scenes().loadScene(buildIndex);
}

void LoadLevelScript::Menu() { startSequence(LoadAfterHalfSecond(1)); }
void LoadLevelScript::FreeRoad() { startSequence(LoadAfterHalfSecond(2)); }
void LoadLevelScript::Zombie() { startSequence(LoadAfterHalfSecond(3)); }
void LoadLevelScript::Racing() { startSequence(LoadAfterHalfSecond(4)); }
void LoadLevelScript::testspeed() { startSequence(LoadAfterHalfSecond(5)); }

void LoadLevelScript::afjuststeer(float value) { vehicles().activeVehicle().setSteerMultiplier(value); }

void registerLoadLevelScript(engine::Registry& r) {
    r.add<LoadLevelScript>("LoadLevelScript")
        .op("Menu", &LoadLevelScript::Menu)
        .op("FreeRoad", &LoadLevelScript::FreeRoad)
        .op("Zombie", &LoadLevelScript::Zombie)
        .op("Racing", &LoadLevelScript::Racing)
        .op("testspeed", &LoadLevelScript::testspeed)
        .op("afjuststeer", &LoadLevelScript::afjuststeer);
}

}  // namespace game
