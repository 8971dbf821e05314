// The speed test's clock and reward.
//
//   start()        the run starts now (StartTime, game time);
//   update()       until `finish`, shows the running time in TimerText ("1:5.50");
//   fixedUpdate()  until `finish2`, adds each physics step's length to `timer`.
// Operations: `finissh` (the message TestSpeed sends) freezes the display in yellow;
// `finissh2` stops the accumulator; `test` pays the reward for `timer`; `money1` shows the
// last reward and the time now. The last three are widget actions.
//
// The reward is flo / timer x 15000, and `flo` keeps that value, so a second `test` pays
// from the first reward. With no time accumulated nothing is paid (nagr 0); a reward never
// takes the balance past the 32-bit range.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"
#include "game/state/SharedState.h"

namespace engine {
class Registry;
}

namespace game {

// The running time text: whole minutes, ":", then the seconds within the minute with two
// decimals and no padding (65.5 s reads "1:5.50", 9.25 s "0:9.25").
std::string runTimeText(float elapsedSeconds);

class Timer : public GameBehaviour {
public:
    // The reward of the last test, shared by the whole process (game::shared::nagr).
    static inline int32_t& nagr = shared::nagr;

    engine::Ref<engine::Text> TimerText;
    // The time shown with the reward.
    engine::Ref<engine::Text> TimerText2;
    // Game time the run started, seconds.
    float StartTime = 0;
    // The running display is stopped.
    bool finish = false;
    // The accumulator is stopped.
    bool finish2 = false;
    // Run time summed over physics steps, seconds.
    float timer = 0;
    // Reward factor; replaced by the last reward.
    float flo = 0;
    // Shows the last reward.
    engine::Ref<engine::Text> moneytext;

    void finissh();
    void finissh2();
    void test();
    void money1();

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    float elapsed() const;
};

void registerTimer(engine::Registry& r);

}  // namespace game
