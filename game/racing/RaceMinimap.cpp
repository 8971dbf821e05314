/*
 * Projects world positions onto the canvas after movement: the late update pairs dots with cars,
 * and one helper turns each car's position into its dot's anchored position.
 */
#include "game/racing/RaceMinimap.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RaceMinimap::place(engine::Object* dot, engine::Object* car) const {
    // An unset dot or car skips the pair, leaving the dot where it was.
    if (!dot || !car) return;
    auto* rect = dot->getComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vec3 p = car->transform().position();
    // Height is dropped, and `origin.y` holds a world z. At scale 0.35, a car 100 m past
    // `origin.x` sits 35 units from the centre.
    rect->setAnchoredPosition({(p.x - origin.x) * scale, (p.z - origin.y) * scale});
}

// After the cars have moved this frame.
void RaceMinimap::lateUpdate() {
    place(playerDot.get(), vehicles().activeVehicle().object());
    // Stops at the shorter list, so surplus cars or dots are ignored.
    for (size_t i = 0; i < opponents.size() && i < opponentDots.size(); ++i)
        place(opponentDots[i].get(), opponents[i].get());
}

void registerRaceMinimap(engine::Registry& r) {
    r.add<RaceMinimap>("RaceMinimap")
        .field("playerDot", &RaceMinimap::playerDot)
        .field("opponents", &RaceMinimap::opponents)
        .field("opponentDots", &RaceMinimap::opponentDots)
        .field("origin", &RaceMinimap::origin)
        .field("scale", &RaceMinimap::scale);
}

}  // namespace game
