// The wallet: loads the balance from the store on its first frame, then every frame writes
// it back under "MoneyBalance" and shows it, followed by "$", in two text widgets.
#pragma once

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"
#include "game/state/SharedState.h"

namespace game {

class money : public GameBehaviour {
public:
    // The balance, shared by the whole process (game::shared::moneyy).
    static inline int32_t& moneyy = shared::moneyy;

    engine::Ref<engine::Text> MoneyText;
    engine::Ref<engine::Text> MoneyText2;

    void start() override;
    void update() override;
};

}  // namespace game
