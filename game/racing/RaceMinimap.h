// The race's minimap: a flat plan of the circuit drawn with widgets. Every frame each dot
// is moved to where its car is, seen from above: `playerDot` for the player's car and
// `opponentDots[i]` for `opponents[i]`. A world point (x, z) lands at the anchored
// position ((x - origin.x) * scale, (z - origin.y) * scale) in canvas units, so the track's
// own dots, laid out with the same origin and scale, line up with the cars.
#pragma once

#include <vector>

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class RaceMinimap : public GameBehaviour {
public:
    engine::Ref<engine::Object> playerDot;
    std::vector<engine::Ref<engine::Object>> opponents;
    std::vector<engine::Ref<engine::Object>> opponentDots;
    // The world (x, z) at the map's centre, metres, and canvas units per metre.
    engine::Vec2 origin{0, 0};
    float scale = 0.35f;

    void lateUpdate() override;

private:
    void place(engine::Object* dot, engine::Object* car) const;
};

void registerRaceMinimap(engine::Registry& r);

}  // namespace game
