// Puts the player's car back on its wheels where the mode wants it: `reset` (a widget
// action, or the Reset key at the wheel) stands the car upright, facing its way and at
// rest, either
//   - on the nearest point of `centreLine` (the children of that object, in driving order,
//     a closed loop when `loop` is on), facing along the line: the race's circuit, the
//     speed test's straight; or
//   - without a centre line, where it stands, keeping its heading: the zombie hunt.
// The car is set `lift` metres above the line (or above where it stood), so it drops onto
// its wheels. Nothing happens without a car, while the car takes no input (a finished speed
// run, the driver on foot), or while `onlyWhileLive` is set and not live (the race's
// started flag: a reset must not lift the car off the grid past its start gate).
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class CarRecovery : public GameBehaviour {
public:
    // Parent of the centre line's points; empty: upright where the car stands.
    engine::Ref<engine::Object> centreLine;
    // Whether the last point leads back to the first.
    bool loop = true;
    // When set, resets work only while this object is live.
    engine::Ref<engine::Object> onlyWhileLive;
    // Metres above the line the car is put down.
    float lift = 0.8f;

    void reset();

    void update() override;
};

void registerCarRecovery(engine::Registry& r);

}  // namespace game
