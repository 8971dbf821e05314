/*
 * Counts down by chaining one-second sequences: the update starts one when `LakingAway` is clear,
 * and the sequence clears it again once the new count is on display.
 */
#include "game/racing/TimerGonki.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace game {

bool TimerGonki::showSeconds() {
    engine::Text* text = textDisplay ? textDisplay->getComponent<engine::Text>() : nullptr;
    if (!text) return false;
    text->text = std::to_string(secondsLeft);
    return true;
}

void TimerGonki::start() { showSeconds(); }

void TimerGonki::update() {
    if (!LakingAway && secondsLeft >= 1) startSequence(TimerTake());
    if (secondsLeft > 0) return;
    // Both `timer` and `Off` must be set for the controls to come on, since a missing one returns
    // before that call.
    if (!timer) return;
    timer->show();
    if (!Off) return;
    Off->hide();
    vehicles().activeVehicle().setCanControl(true);
}

TimedSequence TimerGonki::TimerTake() {
    // Raised before the wait, so the updates during that second do not start further ticks.
    LakingAway = true;
    co_await wait(1.0);
    secondsLeft -= 1;
    // Without its display the tick stops here, and so does the count.
    if (!showSeconds()) co_return;
    LakingAway = false;
}

void registerTimerGonki(engine::Registry& r) {
    r.add<TimerGonki>("TimerGonki")
        .field("textDisplay", &TimerGonki::textDisplay)
        .field("secondsLeft", &TimerGonki::secondsLeft)
        .field("LakingAway", &TimerGonki::LakingAway)
        .field("Off", &TimerGonki::Off)
        .field("timer", &TimerGonki::timer);
}

}  // namespace game
