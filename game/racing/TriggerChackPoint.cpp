/*
 * Advances the opponents' checkpoint objects on entry, with separate handling by the tag of the
 * object that entered.
 */
#include "game/racing/TriggerChackPoint.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"

namespace game {

void TriggerChackPoint::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(tags::kOpponent)) {
        // For an opponent, a missing `ChackAI1` also keeps `ChackAI2` from being shown; the
        // player's branch below does not depend on `ChackAI1`.
        if (!ChackAI1) return;
        ChackAI1->hide();
        if (!ChackAI2) return;
        ChackAI2->show();
    }
    if (other.object().compareTag(tags::kCar)) {
        if (!ChackAI2) return;
        ChackAI2->show();
    }
}

void registerTriggerChackPoint(engine::Registry& r) {
    r.add<TriggerChackPoint>("TriggerChackPoint")
        .field("ChackAI1", &TriggerChackPoint::ChackAI1)
        .field("ChackAI2", &TriggerChackPoint::ChackAI2);
}

}  // namespace game
