// A reward credit: on its first frame (for a hidden object, the first frame after it is
// shown) adds `nagrmon` to the balance once and hides `Canvas1`.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace game {

class addmoney : public GameBehaviour {
public:
    int nagrmon = 0;                      // the reward, dollars
    engine::Ref<engine::Object> Canvas1;  // panel hidden when the credit is made

    void start() override;
};

}  // namespace game
