/*
 * Buffers key presses and look movement that arrive between frames. setAction and addLook add to
 * pending storage, beginFrame moves it to where the frame reads it, and endFrame clears that
 * again. Axes and held keys skip the buffer and change at once.
 */
#include "engine/input/Input.h"

#include <cmath>

namespace engine {

std::optional<Axis> axisFromName(std::string_view n) {
    if (n == "throttle") return Axis::Throttle;
    if (n == "brake") return Axis::Brake;
    if (n == "steer") return Axis::Steer;
    if (n == "handbrake") return Axis::Handbrake;
    if (n == "walk-x") return Axis::WalkX;
    if (n == "walk-y") return Axis::WalkY;
    if (n == "look-x") return Axis::LookX;
    if (n == "look-y") return Axis::LookY;
    return std::nullopt;
}

std::optional<Action> actionFromName(std::string_view n) {
    if (n == "enter") return Action::Enter;
    if (n == "exit") return Action::Exit;
    if (n == "fire") return Action::Fire;
    if (n == "reload") return Action::Reload;
    if (n == "reset") return Action::Reset;
    if (n == "pause") return Action::Pause;
    return std::nullopt;
}

void Input::setAxis(Axis a, float value) {
    // Infinity becomes 0 too, not 1; NaN would pass both comparisons below unchanged.
    if (!std::isfinite(value)) value = 0;
    axes_[static_cast<size_t>(a)] = value < -1 ? -1 : (value > 1 ? 1 : value);
}

void Input::setAction(Action a, bool down) {
    size_t i = static_cast<size_t>(a);
    // Only a change from up to down counts, so key repeat adds no presses. A tap released before
    // the next beginFrame still reads as pressed, with down already false.
    if (down && !down_[i]) pressedPending_[i] = true;
    down_[i] = down;
}

void Input::addLook(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    lookYawPending_ += yawDegrees;
    lookPitchPending_ += pitchDegrees;
}

void Input::beginFrame() {
    pressed_ = pressedPending_;
    pressedPending_ = {};
    lookYaw_ = lookYawPending_;
    lookPitch_ = lookPitchPending_;
    lookYawPending_ = lookPitchPending_ = 0;
}

void Input::endFrame() {
    pressed_ = {};
    lookYaw_ = lookPitch_ = 0;
}

void Input::restore(const State& s) {
    for (size_t i = 0; i < kAxes; ++i) setAxis(static_cast<Axis>(i), s.axes[i]);
    down_ = s.down;
    // Written straight to the frame's own presses, so restore has to follow beginFrame, which
    // would overwrite them.
    pressed_ = s.pressed;
    pressedPending_ = {};
}

void Input::releaseAll() {
    axes_ = {};
    down_ = {};
    pressed_ = {};
    pressedPending_ = {};
    lookYaw_ = lookPitch_ = lookYawPending_ = lookPitchPending_ = 0;
}

}  // namespace engine
