/*
 * Exposes the two widgets as scene fields and the five loads as operations called by name; the
 * loads themselves are inline in the header.
 */
#include "game/scenes/LoadAdditive.h"

#include "engine/core/Registry.h"

namespace game {

void registerLoadAdditive(engine::Registry& r) {
    r.add<LoadAdditive>("LoadAdditive")
        .field("LoadBar", &LoadAdditive::LoadBar)
        .field("BarTxt", &LoadAdditive::BarTxt)
        .op("load1", &LoadAdditive::load1)
        .op("load2", &LoadAdditive::load2)
        .op("load3", &LoadAdditive::load3)
        .op("load4", &LoadAdditive::load4)
        .op("load5", &LoadAdditive::load5);
}

}  // namespace game
