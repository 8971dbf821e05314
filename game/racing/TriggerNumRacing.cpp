/*
 * Turns volume entries into a running place number, shared by opponents and player through `Num`,
 * and writes it to the text widget.
 */
#include "game/racing/TriggerNumRacing.h"

#include <cstdint>
#include <string>

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"

namespace game {

// One more entry; the count stops at the top of its range rather than wrapping.
void TriggerNumRacing::count() {
    if (Num < INT32_MAX) Num += 1;
}

void TriggerNumRacing::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(tags::kOpponent)) {
        // Counted before the widget check, so `Num` stays right without a display.
        count();
        if (!NumText) return;
        NumText->text = std::to_string(Num);
    }
    if (other.object().compareTag(tags::kCar)) {
        // Counting first makes the number include the player: after two opponent entries, `Num`
        // goes from 2 to 3.
        count();
        if (!NumText) return;
        NumText->text = std::to_string(Num) + "th-Place";
        // Reached only when `NumText` is set, so without the widget `NumOff` stays in place.
        if (!NumOff) return;
        NumOff->transform().setPosition({0, 100, 0});
    }
}

void registerTriggerNumRacing(engine::Registry& r) {
    r.add<TriggerNumRacing>("TriggerNumRacing")
        .field("Num", &TriggerNumRacing::Num)
        .field("NumOff", &TriggerNumRacing::NumOff)
        .field("NumText", &TriggerNumRacing::NumText);
}

}  // namespace game
