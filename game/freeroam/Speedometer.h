// The speedometer of the driving HUDs: every frame `speedText` shows the dashboard's speed
// in whole km/h followed by `suffix` ("87 км/ч"). Without a dashboard it shows 0.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class Speedometer : public GameBehaviour {
public:
    engine::Ref<DashboardReader> dashboard;
    engine::Ref<engine::Text> speedText;
    std::string suffix = " км/ч";

    void update() override;
};

void registerSpeedometer(engine::Registry& r);

}  // namespace game
