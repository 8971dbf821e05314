// Times the race for the records: from the start signal (the countdown `countdown` at 0)
// to the player's finish (the finish display `finishDisplay` shown, which happens only for
// a chosen level), and offers the time as the level's best race and best lap.
#pragma once

#include "game/platform/GameBehaviour.h"
#include "game/racing/TimerGonki.h"

namespace game {

class RaceRecords : public GameBehaviour {
public:
    engine::Ref<TimerGonki> countdown;
    engine::Ref<engine::Object> finishDisplay;

    void update() override;

private:
    double started_ = -1;  // game time of the start signal
    bool done_ = false;
};

// The start signal and the finish of one race, as the race records and the ghost see them.
struct RaceClock {
    // True once the countdown has reached 0.
    static bool signalled(const TimerGonki* countdown) { return countdown && countdown->secondsLeft <= 0; }
    // True once the player has finished.
    static bool finished(const engine::Object* finishDisplay) { return finishDisplay && finishDisplay->live(); }
};

}  // namespace game
