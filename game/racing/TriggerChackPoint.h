// The opponents' checkpoint volume. When a body enters it: an opponent (tag "AI") hides
// `ChackAI1` and shows `ChackAI2`; the player's car (tag "Player") only shows `ChackAI2`,
// leaving `ChackAI1` as it is.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class TriggerChackPoint : public GameBehaviour {
public:
    engine::Ref<engine::Object> ChackAI1;
    engine::Ref<engine::Object> ChackAI2;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
