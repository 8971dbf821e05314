// The minimap's viewpoint: this object hovers `distance` metres straight above the arrow
// marker (world up, whatever the arrow's turn), which rides with the player's car.
//
//   start()       the arrow is the live object tagged "Strelka"; starts `startfind`;
//   startfind     2.1 s of game time later (after the level's 2 s opening entry) puts the
//                 arrow under the player's car, at the car's position;
//   lateUpdate()  after every update and resumed sequence, so it sees where the arrow
//                 ended up this frame: moves this object above it; its rotation stays.
// `playerArrow` (a widget action) hands the arrow to `playerFull`.
#pragma once

#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class MIniKarta : public GameBehaviour {
public:
    // The arrow marker; replaced on the first frame.
    engine::Ref<engine::Object> player;
    // Where playerArrow puts the arrow.
    engine::Ref<engine::Object> playerFull;
    // Height above the arrow, metres.
    float distance = 100.0f;

    void playerArrow();
    TimedSequence startfind();

    void start() override;
    void lateUpdate() override;
};

void registerMIniKarta(engine::Registry& r);

}  // namespace game
