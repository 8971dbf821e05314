#include "game/freeroam/Timer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Registry.h"
#include "game/state/money.h"

namespace game {

namespace {

// The frozen display's colour.
constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
// Reward for one unit of factor over one second.
constexpr float kRewardScale = 15000.0f;

}  // namespace

std::string runTimeText(float elapsedSeconds) {
    float safe = std::isfinite(elapsedSeconds) ? elapsedSeconds : 0.0f;
    long long minutes = static_cast<long long>(std::clamp(safe, -9.0e18f, 9.0e18f)) / 60;
    float seconds = std::fmod(safe, 60.0f);
    return fmt::format("{}:{:.2f}", minutes, seconds);
}

void Timer::start() {
    // From the start of the first frame, whose physics steps `timer` counts too, so the time
    // shown is the time paid for (a long first frame, as after a load, would split them).
    StartTime = static_cast<float>(time().time - time().deltaTime);
    if (collectButton) collectButton->hide();
}

float Timer::elapsed() const { return static_cast<float>(time().time) - StartTime; }

void Timer::update() {
    if (finish) return;
    runTime = elapsed();
    if (TimerText) TimerText->text = runTimeText(runTime);
}

void Timer::fixedUpdate() {
    if (!finish2) timer += time().fixedDeltaTime;
}

void Timer::finissh() {
    // Frozen at this frame's time, whose physics steps `timer` has counted already, whether
    // or not this frame's update has run yet.
    if (!finish) {
        runTime = elapsed();
        if (TimerText) TimerText->text = runTimeText(runTime);
    }
    finish = true;
    finish2 = true;
    if (TimerText) TimerText->color = kYellow;
    if (collectButton && !paid) collectButton->show();
}

void Timer::finissh2() {
    // The run time is the time to the target: an early press does not cut it short.
    if (finish) finish2 = true;
}

void Timer::test() {
    // Nothing before the target (no time to pay for yet), and nothing a second time.
    if (!finish || paid || !(timer > 0)) return;
    paid = true;
    flo = flo / timer * kRewardScale;
    double whole = std::isnan(flo) ? 0.0 : std::trunc(static_cast<double>(flo));
    int32_t reward = static_cast<int32_t>(std::clamp<double>(whole, INT32_MIN, INT32_MAX));
    // What the balance could take of it.
    nagr = static_cast<int32_t>(money::add(reward));
    if (collectButton) collectButton->hide();
}

void Timer::money1() {
    if (!moneytext) return;
    moneytext->text = std::to_string(nagr);
    // Once the target is reached, the time paid for, as the frozen display shows it.
    if (TimerText2) TimerText2->text = runTimeText(finish ? runTime : elapsed());
}

void registerTimer(engine::Registry& r) {
    r.add<Timer>("Timer")
        .field("TimerText", &Timer::TimerText)
        .field("TimerText2", &Timer::TimerText2)
        .field("StartTime", &Timer::StartTime)
        .field("finish", &Timer::finish)
        .field("finish2", &Timer::finish2)
        .field("timer", &Timer::timer)
        .field("flo", &Timer::flo)
        .field("moneytext", &Timer::moneytext)
        .field("collectButton", &Timer::collectButton)
        .field("paid", &Timer::paid)
        .field("runTime", &Timer::runTime)
        .op("finissh", &Timer::finissh)
        .op("finissh2", &Timer::finissh2)
        .op("test", &Timer::test)
        .op("money1", &Timer::money1)
        .staticField("nagr", &shared::nagr);
}

}  // namespace game
