// The wallet's behaviours, registered for scene data and the console.
#include "engine/core/Registry.h"

namespace game {

void registermoney(engine::Registry&);
void registeraddmoney(engine::Registry&);
void registerScriptMoney(engine::Registry&);
void registerCanvasMoneyScript(engine::Registry&);

void registerStateBehaviours(engine::Registry& r) {
    registermoney(r);
    registeraddmoney(r);
    registerScriptMoney(r);
    registerCanvasMoneyScript(r);
}

}  // namespace game
