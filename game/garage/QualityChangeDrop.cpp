/*
 * Turns a dropdown entry into a level and hands it to the graphics service, if the runtime has
 * one.
 */
#include "game/garage/QualityChangeDrop.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsQuality.h"

namespace game {

void QualityChangeDrop::InputMenu(int value) {
    static constexpr int kLevels[] = {0, 3, 5};
    // Checked before kLevels is indexed, so -1 or 3 never reads outside the table.
    if (value < 0 || value > 2) return;
    engine::GraphicsQuality* quality = runtime() ? runtime()->service<engine::GraphicsQuality>() : nullptr;
    if (quality) quality->setLevel(kLevels[value], true);
}

void registerQualityChangeDrop(engine::Registry& r) {
    r.add<QualityChangeDrop>("QualityChangeDrop").op("InputMenu", &QualityChangeDrop::InputMenu);
}

}  // namespace game
