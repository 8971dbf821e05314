/*
 * Swaps two panels once, through a timed sequence started on the first frame. Either reference may
 * be empty; the other panel is still switched.
 */
#include "game/state/CanvasMoneyScript.h"

#include "engine/core/Registry.h"

namespace game {

void CanvasMoneyScript::start() { startSequence(PanelSleep()); }

TimedSequence CanvasMoneyScript::PanelSleep() {
    co_await wait(4.0);
    if (Panel1) Panel1->hide();
    if (Panel2) Panel2->show();
}

void registerCanvasMoneyScript(engine::Registry& r) {
    r.add<CanvasMoneyScript>("CanvasMoneyScript")
        .field("Panel1", &CanvasMoneyScript::Panel1)
        .field("Panel2", &CanvasMoneyScript::Panel2);
}

}  // namespace game
