#include "game/freeroam/TimerSec.h"

#include <fmt/format.h>

#include "engine/core/Registry.h"

namespace game {

void TimerSec::fixedUpdate() {
    // In single precision five additions of 0.2 from 0 come to exactly 1.
    Milis += 0.2f;
    if (Milis == 1.0f) {
        second += 1;
        Milis = 0;
    }
    if (second == 60.0f) {
        second = 0;
        minute += 1;
    }
    // Shortest general form: whole values without decimals.
    if (sectext) sectext->text = fmt::format("{0} : {1}", minute, second);
}

void registerTimerSec(engine::Registry& r) {
    r.add<TimerSec>("TimerSec")
        .field("Milis", &TimerSec::Milis)
        .field("second", &TimerSec::second)
        .field("minute", &TimerSec::minute)
        .field("sectext", &TimerSec::sectext);
}

}  // namespace game
