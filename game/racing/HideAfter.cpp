/*
 * Hides a list of objects after a delay, started either by the object's own start or by `Begin`.
 */
#include "game/racing/HideAfter.h"

#include "engine/core/Registry.h"

namespace game {

void HideAfter::start() {
    if (onShow) startSequence(hideLater());
}

// `onShow` is not tested here, so each call starts a further countdown, whatever its value.
void HideAfter::Begin() { startSequence(hideLater()); }

TimedSequence HideAfter::hideLater() {
    co_await wait(seconds);
    for (auto& target : targets)
        if (target) target->hide();
}

void registerHideAfter(engine::Registry& r) {
    r.add<HideAfter>("HideAfter")
        .field("targets", &HideAfter::targets)
        .field("seconds", &HideAfter::seconds)
        .field("onShow", &HideAfter::onShow)
        .op("Begin", &HideAfter::Begin);
}

}  // namespace game
