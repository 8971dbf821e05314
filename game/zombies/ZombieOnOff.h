// The holder above a zombie: wakes the zombie while `Player` is near the holder, stops its
// navigation while the car is on top of the holder, and removes the holder, zombie and all,
// 5 s after a check finds the zombie down.
//
//   start()   starts `check`: 2 s later, then every 3 s (check, then check2's 1 s, then the
//             2 s of the next check), for as long as the holder is live.
//   check     distance from `Player` to the holder: 150 or more hides `zombieobj`, less shows
//             it; with a current car, the car at 2 or less from the holder switches the
//             zombie's agent off, further away on. A zombie found down starts `deathtime`.
//             With no current car the car's steps are left out and the rest still runs.
//
// `zombieobj` must lie beneath the holder, not be the holder: hiding it must not stop the checks.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ZombieOnOff : public GameBehaviour {
public:
    // Its distance to the holder decides whether the zombie is awake.
    engine::Ref<engine::Object> Player;
    // The zombie: carries the navigation agent and the character controller.
    engine::Ref<engine::Object> zombieobj;
    // From `Player` to the holder at the last check, metres.
    float distance = 0;

    TimedSequence check();
    TimedSequence check2();
    TimedSequence deathtime();

    void start() override;
};

void registerZombieOnOff(engine::Registry& r);

}  // namespace game
