// The position counter: a volume that counts every entry of a car. An opponent (tag "AI")
// adds 1 and shows the count; the player's car (tag "Player") adds 1, shows the count
// followed by "th-Place" (the same suffix for every number: "1th-Place", "3th-Place") and
// moves `NumOff` to (0, 100, 0). So the player's place is one more than the opponent
// entries counted before it; an opponent entering twice counts twice, and opponents keep
// counting after the player unless `NumOff` is this very volume. The finish reads `Num`.
#pragma once

#include <cstdint>

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace game {

class TriggerNumRacing : public GameBehaviour {
public:
    // Entries counted so far; after the player's entry, the player's place.
    int32_t Num = 0;
    // Moved out of the way when the player passes.
    engine::Ref<engine::Object> NumOff;
    engine::Ref<engine::Text> NumText;

    void onTriggerEnter(engine::Collider& other) override;

private:
    void count();
};

}  // namespace game
