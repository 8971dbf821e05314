// A checkpoint volume for the player: when a body tagged "Player" enters it (the tag of the
// object whose collider entered), hides `ChackPlayer1` and shows `ChackPlayer2`. Other tags
// are ignored.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class TriggerChackPlayer : public GameBehaviour {
public:
    engine::Ref<engine::Object> ChackPlayer1;
    engine::Ref<engine::Object> ChackPlayer2;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
