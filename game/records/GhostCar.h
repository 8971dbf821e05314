// The ghost of the best lap. Its object, with no collider or rigid body so it touches
// nothing, drives the best lap kept for `circuit` in the GhostStore, pose by pose at every
// physics step from the start signal (`countdown` at 0); `body`, the see-through car
// (tagged "Ghost"), is shown only while it drives. Until then the object may wait anywhere
// (the race parks it high above the circuit, out of every car's way). Meanwhile it samples the player's car; when the
// player finishes (`finishDisplay` shown) that lap is offered to the store, so a new best drives from the next race on.
#pragma once

#include <optional>
#include <string>

#include "game/platform/GameBehaviour.h"
#include "game/racing/TimerGonki.h"
#include "game/records/GhostStore.h"

namespace game {

class GhostCar : public GameBehaviour {
public:
    engine::Ref<TimerGonki> countdown;
    engine::Ref<engine::Object> finishDisplay;
    // The visible car; hidden until the ghost drives and once its lap is over.
    engine::Ref<engine::Object> body;
    // The name the best lap is kept under.
    std::string circuit = "racing";

    void start() override;
    void fixedUpdate() override;

private:
    void showBody(bool on);

    std::optional<GhostLap> best_;  // as it stood when this race began
    GhostLap lap_;                  // the player's, so far
    size_t step_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace game
