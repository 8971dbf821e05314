// The finish line: a volume that, when the player's car (tag "Player") enters it, hides
// `triggers` and, for a chosen level (`AIDIFFICULT::Difficult` 1 to 4), hides `finish`,
// shows `Canvas` and, for a place (`Num` of the position counter) from 1 to 8, shows the
// prize for (place, level) in `uptext` and adds it to the balance `money::moneyy`.
//
// It keeps no state: every entry of the player's car pays again. What stops a second
// payment is the scene: the volume belongs under `triggers` (or `finish`), which the first
// entry hides.
#pragma once

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"
#include "game/racing/TriggerNumRacing.h"

namespace game {

class FinishTrigger : public GameBehaviour {
public:
    // Hidden when the race is finished.
    engine::Ref<engine::Object> finish;
    // The finish display; shown when the race is finished.
    engine::Ref<engine::Object> Canvas;
    // Shows the prize, as the amount followed by "$".
    engine::Ref<engine::Text> uptext;
    // Hidden as soon as the player's car enters.
    engine::Ref<engine::Object> triggers;
    // The position counter whose `Num` is the player's place.
    engine::Ref<game::TriggerNumRacing> TriggerNumRacing;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
