#include "game/racing/HideAfter.h"

#include "engine/core/Registry.h"

namespace game {

void HideAfter::start() { startSequence(hideLater()); }

TimedSequence HideAfter::hideLater() {
    co_await wait(seconds);
    for (auto& target : targets)
        if (target) target->hide();
}

void registerHideAfter(engine::Registry& r) {
    r.add<HideAfter>("HideAfter").field("targets", &HideAfter::targets).field("seconds", &HideAfter::seconds);
}

}  // namespace game
