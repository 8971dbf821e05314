// The race's start countdown, in whole seconds of game time.
//
//   start()   writes `secondsLeft` into the text widget on `textDisplay`;
//   update()  starts a one-second tick (`TimerTake`) whenever none is under way and seconds
//             are left; then, once the count is 0 or less, shows `timer`, hides `Off` and
//             turns the player's car's controls on, on every frame from then on.
//
// A tick ends in a sequence resume, after the frame's updates, so the next one starts the
// frame after: the count falls by one about every second and stands still at time scale 0.
#pragma once

#include <cstdint>

#include "game/platform/GameBehaviour.h"

namespace game {

class TimerGonki : public GameBehaviour {
public:
    // An object carrying the text widget that shows the seconds left.
    engine::Ref<engine::Object> textDisplay;
    // Seconds still to count.
    int32_t secondsLeft = 30;
    // True while a tick is under way.
    bool LakingAway = false;
    // Hidden, and `timer` shown, when the count reaches 0.
    engine::Ref<engine::Object> Off;
    engine::Ref<engine::Object> timer;

    void start() override;
    void update() override;
    // One tick: waits 1 s, takes a second off and shows the new count.
    TimedSequence TimerTake();

private:
    // False when there is no text widget to write to.
    bool showSeconds();
};

}  // namespace game
