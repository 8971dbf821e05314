// The speed test's clock and reward. One run per scene load: reloading the scene starts
// the next.
//
//   start()        the run starts with this first frame (StartTime, game time at the
//                  frame's start); the collect button hides;
//   update()       until `finish`, shows the running time in TimerText ("1:5.50");
//   fixedUpdate()  until `finish2`, adds each physics step's length to `timer`.
// Operations: `finissh` (the message TestSpeed sends at the target) freezes the display in
// yellow at the time now, stops the accumulator, so `timer` is the time to the target, and shows the
// collect button; `finissh2` stops the accumulator once the target is reached (before it, the
// run goes on); `test` pays the reward for `timer`; `money1` shows the reward and the run's
// time. The last three are the collect button's actions.
//
// The reward is flo / timer x 15000 (flo keeps that value), paid once per run and only once
// the target is reached: a press before it, or a second one, pays nothing. A reward never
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
    // Game time the run started (the start of its first frame), seconds.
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
    // The collect button: shown from the target until the reward is paid.
    engine::Ref<engine::Object> collectButton;
    // This run's reward has been paid.
    bool paid = false;
    // The running time last shown, seconds; from the target on, the frozen display's time.
    float runTime = 0;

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
