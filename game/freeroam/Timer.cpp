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

// `reward` truncated toward zero, cut so that `balance` plus it stays a 32-bit value.
int32_t payable(float reward, int32_t balance) {
    if (std::isnan(reward)) return 0;
    double whole = std::trunc(static_cast<double>(reward));
    double lo = std::max<double>(INT32_MIN, static_cast<double>(INT32_MIN) - balance);
    double hi = std::min<double>(INT32_MAX, static_cast<double>(INT32_MAX) - balance);
    return static_cast<int32_t>(std::clamp(whole, lo, hi));
}

}  // namespace

std::string runTimeText(float elapsedSeconds) {
    float safe = std::isfinite(elapsedSeconds) ? elapsedSeconds : 0.0f;
    long long minutes = static_cast<long long>(std::clamp(safe, -9.0e18f, 9.0e18f)) / 60;
    float seconds = std::fmod(safe, 60.0f);
    return fmt::format("{}:{:.2f}", minutes, seconds);
}

void Timer::start() { StartTime = static_cast<float>(time().time); }

float Timer::elapsed() const { return static_cast<float>(time().time) - StartTime; }

void Timer::update() {
    if (!finish && TimerText) TimerText->text = runTimeText(elapsed());
}

void Timer::fixedUpdate() {
    if (!finish2) timer += time().fixedDeltaTime;
}

void Timer::finissh() {
    finish = true;
    if (TimerText) TimerText->color = kYellow;
}

void Timer::finissh2() { finish2 = true; }

void Timer::test() {
    // No time run, no reward (and no division by zero).
    if (!(timer > 0)) {
        nagr = 0;
        return;
    }
    flo = flo / timer * kRewardScale;
    nagr = payable(flo, money::moneyy);
    money::moneyy += nagr;
}

void Timer::money1() {
    if (!moneytext) return;
    moneytext->text = std::to_string(nagr);
    if (TimerText2) TimerText2->text = runTimeText(elapsed());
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
        .op("finissh", &Timer::finissh)
        .op("finissh2", &Timer::finissh2)
        .op("test", &Timer::test)
        .op("money1", &Timer::money1)
        .staticField("nagr", &shared::nagr);
}

}  // namespace game
