// The door trigger by the car: it offers the get-in button (the object named "Sest") while
// the walking character, tagged "Player1", stands in its trigger volume.
//
//   start()           finds "Sest", keeps it in `button` and hides it;
//   onTriggerEnter()  a "Player1" body came in: show the button;
//   onTriggerExit()   a "Player1" body left: hide it.
// Bodies with any other tag (the car, zombies, traffic) change nothing.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class enterexitcar : public GameBehaviour {
public:
    // The get-in button, found at run time.
    engine::Ref<engine::Object> button;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

void registerenterexitcar(engine::Registry& r);

}  // namespace game
