// The wallet: loads the balance from the store on its first frame, then every frame writes
// it back under "MoneyBalance" and shows it, followed by "$", in two text widgets.
#pragma once

#include <cstdint>

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"
#include "game/state/SharedState.h"

namespace game {

class money : public GameBehaviour {
public:
    // The balance, shared by the whole process (game::shared::moneyy).
    static inline int32_t& moneyy = shared::moneyy;

    // Adds `change` (negative to charge) to the balance, stopping at the ends of its 32-bit
    // range instead of wrapping round: a reward never turns into a debt, nor a charge into a
    // fortune. Returns the change actually made. Every credit and debit goes through here.
    static int64_t add(int64_t change);

    engine::Ref<engine::Text> MoneyText;
    engine::Ref<engine::Text> MoneyText2;

    void start() override;
    void update() override;
};

}  // namespace game
