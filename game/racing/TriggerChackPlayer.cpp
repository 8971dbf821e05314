/*
 * Swaps one object for another when the player's car enters the volume.
 */
#include "game/racing/TriggerChackPlayer.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"

namespace game {

void TriggerChackPlayer::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(tags::kCar)) return;
    // The order matters: without `ChackPlayer1` nothing changes, even if `ChackPlayer2` is set,
    // while without `ChackPlayer2` the first is still hidden.
    if (!ChackPlayer1) return;
    ChackPlayer1->hide();
    if (!ChackPlayer2) return;
    ChackPlayer2->show();
}

void registerTriggerChackPlayer(engine::Registry& r) {
    r.add<TriggerChackPlayer>("TriggerChackPlayer")
        .field("ChackPlayer1", &TriggerChackPlayer::ChackPlayer1)
        .field("ChackPlayer2", &TriggerChackPlayer::ChackPlayer2);
}

}  // namespace game
