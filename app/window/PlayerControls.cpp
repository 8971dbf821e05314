#include "app/window/PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace app {

namespace {

using engine::Action;
using engine::Axis;

// Stick travel inside this share of its range counts as centred.
constexpr float kDeadZone = 0.22f;

float stick(Sint16 raw) {
    float v = std::max(-1.0f, raw / 32767.0f);
    float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

float trigger(Sint16 raw) { return std::clamp(raw / 32767.0f, 0.0f, 1.0f); }

// The value of larger magnitude.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

PlayerControls::~PlayerControls() { closePads(); }

std::vector<std::string> PlayerControls::setBindings(const engine::KeyBindings& keys) {
    const engine::KeyBindings defaults = engine::defaultKeyBindings();
    std::vector<std::string> refused;
    for (size_t i = 0; i < keys.size(); ++i) {
        SDL_Scancode code = SDL_GetScancodeFromName(keys[i].c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            refused.push_back(keys[i]);
            code = SDL_GetScancodeFromName(defaults[i].c_str());
        }
        bound_[i] = code;
    }
    releaseKeys();
    return refused;
}

void PlayerControls::closePads() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    pads_.clear();
}

void PlayerControls::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat && e.key.keysym.scancode < SDL_NUM_SCANCODES)
                keys_[e.key.keysym.scancode] = tapped_[e.key.keysym.scancode] = true;
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) keys_[e.key.keysym.scancode] = false;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
                // SDL reports pads present at start-up as added too; one may come twice.
                if (std::find(pads_.begin(), pads_.end(), p) == pads_.end())
                    pads_.push_back(p);
                else
                    SDL_GameControllerClose(p);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    break;
                }
            }
            break;
        default:
            break;
    }
}

void PlayerControls::releaseKeys() {
    keys_ = {};
    tapped_ = {};
    inOut_ = {};
    reloadReset_ = {};
}

bool PlayerControls::held(SDL_Scancode a, SDL_Scancode b) const {
    return keys_[a] || tapped_[a] || (b && (keys_[b] || tapped_[b]));
}

std::pair<bool, bool> PlayerControls::Latch::update(bool down, bool onFoot) {
    if (down && !held) first = onFoot;
    held = down;
    return {down && first, down && !first};
}

void PlayerControls::apply(engine::Input& input, const ExtraControls& extra, bool onFoot) {
    using engine::BoundAction;
    const float forward = held(boundKey(BoundAction::Throttle), SDL_SCANCODE_UP) ? 1.0f : 0.0f;
    const float back = held(boundKey(BoundAction::Brake), SDL_SCANCODE_DOWN) ? 1.0f : 0.0f;
    const float right = (held(boundKey(BoundAction::SteerRight), SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
                        (held(boundKey(BoundAction::SteerLeft), SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);

    float throttle = std::max(forward, extra.throttle);
    float brake = std::max(back, extra.brake);
    float steer = stronger(right, extra.steer);
    float walkX = stronger(right, extra.steer), walkY = stronger(forward - back, extra.throttle - extra.brake);
    float lookX = 0, lookY = 0;
    float handbrake = held(boundKey(BoundAction::Handbrake)) ? 1.0f : 0.0f;
    bool enterExit = held(boundKey(BoundAction::EnterExit)) || extra.enterExit;
    bool fire = extra.fire;
    bool reloadReset = held(boundKey(BoundAction::ResetReload));
    bool reload = false, reset = false;
    bool pause = held(SDL_SCANCODE_ESCAPE);

    for (SDL_GameController* p : pads_) {
        auto button = [p](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(p, b) != 0; };
        throttle = std::max(throttle, trigger(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        brake = std::max(brake, trigger(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        float x = stick(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX));
        float y = -stick(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY));  // SDL's y grows downward
        steer = stronger(steer, x);
        walkX = stronger(walkX, x);
        walkY = stronger(walkY, y);
        lookX = stronger(lookX, stick(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_RIGHTX)));
        lookY = stronger(lookY, -stick(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_RIGHTY)));
        if (button(SDL_CONTROLLER_BUTTON_A)) handbrake = 1;
        enterExit = enterExit || button(SDL_CONTROLLER_BUTTON_Y);
        reset = reset || button(SDL_CONTROLLER_BUTTON_B);
        reload = reload || button(SDL_CONTROLLER_BUTTON_X);
        fire = fire || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        pause = pause || button(SDL_CONTROLLER_BUTTON_START);
    }

    input.setAxis(Axis::Throttle, throttle);
    input.setAxis(Axis::Brake, brake);
    input.setAxis(Axis::Steer, steer);
    input.setAxis(Axis::Handbrake, handbrake);
    input.setAxis(Axis::WalkX, walkX);
    input.setAxis(Axis::WalkY, walkY);
    input.setAxis(Axis::LookX, lookX);
    input.setAxis(Axis::LookY, lookY);
    const auto [enter, exit] = inOut_.update(enterExit, onFoot);
    const auto [reloadKey, resetKey] = reloadReset_.update(reloadReset, onFoot);
    reload = reload || reloadKey;
    reset = reset || resetKey;
    input.setAction(Action::Enter, enter);
    input.setAction(Action::Exit, exit);
    input.setAction(Action::Fire, fire);
    input.setAction(Action::Reload, reload);
    input.setAction(Action::Reset, reset);
    input.setAction(Action::Pause, pause);
    tapped_ = {};
}

}  // namespace app
