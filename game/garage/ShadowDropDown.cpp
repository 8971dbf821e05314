#include "game/garage/ShadowDropDown.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/settings/SettingsService.h"

namespace game {

void ShadowDropDown::InputMenu(int value) {
    engine::Light* light = light1.get();
    if (!light) return;
    if (value == 1) light->setShadowMode(engine::ShadowMode::Soft);
    if (value == 0) light->setShadowMode(engine::ShadowMode::None);
    // The choice is the player's shadows setting too: every scene follows it, and it is kept.
    if ((value == 0 || value == 1) && runtime())
        if (auto* s = runtime()->service<engine::SettingsService>())
            s->change([on = value == 1](engine::Settings& x) { x.shadows = on; });
}

void registerShadowDropDown(engine::Registry& r) {
    r.add<ShadowDropDown>("ShadowDropDown")
        .field("light1", &ShadowDropDown::light1)
        .op("InputMenu", &ShadowDropDown::InputMenu);
}

}  // namespace game
