// A priced unlock: one buy button with a price and a bought flag persisted under `Save`.
// Every frame the flag is stored, and once bought `Give` is shown and `Kupit` hidden.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/platform/GameBehaviour.h"

namespace game {

class ScriptMoney : public GameBehaviour {
public:
    engine::Ref<engine::Object> Kupit;   // the buy control, hidden once bought
    engine::Ref<engine::Object> Give;    // what the purchase unlocks, shown once bought
    int purch = 0;                       // the price, dollars
    std::string Save;                    // the store key of the bought flag
    engine::Ref<engine::Object> notmon;  // "not enough money" panel
    engine::Ref<engine::AudioSource> myFx;
    engine::ClipRef buyclip;
    engine::ClipRef failclip;
    bool Buy = false;  // loaded from `Save` on the first frame

    void start() override;
    void update() override;
    // The buy button. Charges again on every call that the balance allows.
    void On();
};

}  // namespace game
