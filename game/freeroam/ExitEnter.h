// Getting into the player's car and out of it again. Driving and walking are not a flag but
// an arrangement of objects: while driving the car takes input, `cam` is on, the on-foot
// player is hidden and the walker (`Player`) rides as a child of the car; while walking it is
// the other way round and the walker stands 3 m along world -X from the car.
//
//   start()   starts `falser`: 2 s of game time later the player is seated (an ordinary
//             enter), the on-foot root hidden, VehicleComponents looked up by tag and the
//             close button shown.
//   update()  the action keys: Enter gets in while the door trigger offers the "Sest"
//             button, Exit gets out while the walker sits in the current car, Pause stops
//             or restarts game time.
//
// The operations are widget actions; none checks the current state. Whatever an operation
// needs and cannot find (the car, an object, a component) ends it at that step.
#pragma once

#include "engine/render/Camera.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ExitEnter : public GameBehaviour {
public:
    // On while driving, off while walking.
    engine::Ref<engine::Camera> cam;
    // Root of the whole on-foot player; the walker goes back under it on leaving.
    engine::Ref<engine::Object> FullPlayer;
    // The walker's visible body.
    engine::Ref<engine::Object> SKIN;
    // The walker: carries a CharacterController and a BoxCollider.
    engine::Ref<engine::Object> Player;
    // The driving controls; replaced by the object tagged "VehicleComponents" by poisk.
    engine::Ref<engine::Object> VehicleComponents;
    // Shown once the opening entry is done.
    engine::Ref<engine::Object> closeBtn;

    void enter();
    void exit();
    void characterpoint();
    void poisk();
    void repairMONEY();
    void stopgame();
    void standgame();
    TimedSequence falser();

    void start() override;
    void update() override;

private:
    // Each returns false when a step could not be done (and so the rest were not).
    bool enterSteps();
    bool poiskSteps();
    bool seated() const;
};

void registerExitEnter(engine::Registry& r);

}  // namespace game
