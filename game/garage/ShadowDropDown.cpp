#include "game/garage/ShadowDropDown.h"

#include "engine/core/Registry.h"

namespace game {

void ShadowDropDown::InputMenu(int value) {
    engine::Light* light = light1.get();
    if (!light) return;
    if (value == 1) light->setShadowMode(engine::ShadowMode::Soft);
    if (value == 0) light->setShadowMode(engine::ShadowMode::None);
}

void registerShadowDropDown(engine::Registry& r) {
    r.add<ShadowDropDown>("ShadowDropDown")
        .field("light1", &ShadowDropDown::light1)
        .op("InputMenu", &ShadowDropDown::InputMenu);
}

}  // namespace game
