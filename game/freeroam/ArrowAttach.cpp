/*
 * Reparents the arrow once, only when both references are set; passing true to setParent is what
 * keeps its world position.
 */
#include "game/freeroam/ArrowAttach.h"

#include "engine/core/Registry.h"

namespace game {

void ArrowAttach::start() {
    if (!arrow || !player) return;
    arrow->setParent(player->parent(), true);
}

void registerArrowAttach(engine::Registry& r) {
    r.add<ArrowAttach>("ArrowAttach").field("arrow", &ArrowAttach::arrow).field("player", &ArrowAttach::player);
}

}  // namespace game
