// Player input as the game reads it, whatever fed it: keyboard, gamepad, touch controls or
// the automation console. Axes hold their value until changed; action keys report "down"
// while held and "pressed" during the frame after they went down. The look axes are a stick's
// rate of turning the view; mouse and touch drags turn it by an amount instead (`addLook`).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class Axis { Throttle, Brake, Steer, Handbrake, WalkX, WalkY, LookX, LookY, Count };
enum class Action { Enter, Exit, Fire, Reload, Reset, Pause, Count };

std::optional<Axis> axisFromName(std::string_view name);      // "throttle", "walk-x", "look-x", ...
std::optional<Action> actionFromName(std::string_view name);  // "enter", "fire", ...

class Input {
public:
    // -1..1; out-of-range values are clamped, NaN reads as 0.
    void setAxis(Axis a, float value);
    float axis(Axis a) const { return axes_[static_cast<size_t>(a)]; }

    void setAction(Action a, bool down);
    bool down(Action a) const { return down_[static_cast<size_t>(a)]; }
    // True for the frame that follows the key going down.
    bool pressed(Action a) const { return pressed_[static_cast<size_t>(a)]; }

    // Turns the view by degrees (right and up are positive), as a mouse or a finger drags it.
    // What is added before a frame is read in that frame, then cleared; non-finite is ignored.
    void addLook(float yawDegrees, float pitchDegrees);
    float lookYaw() const { return lookYaw_; }
    float lookPitch() const { return lookPitch_; }

    // Frame loop: presses seen by this frame are cleared once it ends.
    void beginFrame();
    void endFrame();
    void releaseAll();

    // Everything a frame reads, as it stands once the frame has begun: a replay records it in
    // each frame's input step and puts it back in the same step of the same frame.
    struct State {
        std::array<float, static_cast<size_t>(Axis::Count)> axes{};
        std::array<bool, static_cast<size_t>(Action::Count)> down{};
        std::array<bool, static_cast<size_t>(Action::Count)> pressed{};
        bool operator==(const State&) const = default;
    };
    State state() const { return {axes_, down_, pressed_}; }
    // Axes are clamped as setAxis does; presses still pending are dropped.
    void restore(const State& s);

private:
    static constexpr size_t kAxes = static_cast<size_t>(Axis::Count);
    static constexpr size_t kActions = static_cast<size_t>(Action::Count);
    std::array<float, kAxes> axes_{};
    std::array<bool, kActions> down_{};
    std::array<bool, kActions> pressed_{};
    std::array<bool, kActions> pressedPending_{};
    float lookYaw_ = 0, lookPitch_ = 0;
    float lookYawPending_ = 0, lookPitchPending_ = 0;
};

}  // namespace engine
