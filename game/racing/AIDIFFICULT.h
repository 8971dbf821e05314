// The race's opponents and difficulty. Each level button gives all seven opponents the
// level's maximum speed, brake torque and engine torque and records the level in the
// class-level `Difficult`, which the finish reads to choose its prize row. `activecar`
// starts the race for the opponents: 5 s of game time later (`gogo`) their control flags
// come on, so the kit's AI drivers take them round the track.
//
// A level operation stops at the first of Ai1..Ai7 that is missing or has no car
// controller: what it wrote so far stays and `Difficult` keeps its old value. `gogo`
// likewise stops at the first missing car, leaving the later ones switched off.
#pragma once

#include <array>
#include <cstdint>

#include "game/platform/GameBehaviour.h"
#include "game/state/SharedState.h"

namespace game {

class AIDIFFICULT : public GameBehaviour {
public:
    // The level last chosen in this run: 0 none, 1 Low, 2 normal, 3 high, 4 hard. Kept across
    // scene changes, never stored.
    static inline int32_t& Difficult = shared::Difficult;

    // The seven opponent cars, each with the vehicle kit's car controller.
    engine::Ref<engine::Object> Ai1;
    engine::Ref<engine::Object> Ai2;
    engine::Ref<engine::Object> Ai3;
    engine::Ref<engine::Object> Ai4;
    engine::Ref<engine::Object> Ai5;
    engine::Ref<engine::Object> Ai6;
    engine::Ref<engine::Object> Ai7;

    // Level buttons: 135 / 240 / 260 / 320 km/h, brake torque 4500 / 6000 / 8000 / 12000 N·m,
    // engine torque 85 / 180 / 230 / 300 N·m.
    void Low();
    void normal();
    void high();
    void hard();
    // The start button: starts `gogo`, detaches the player's car from its parent and switches
    // on the first engine sound in the scene.
    void activecar();
    // Waits 5 s of game time, then switches Ai1..Ai7 on in that order.
    TimedSequence gogo();

private:
    struct Level {
        float maxSpeed;      // km/h
        float brakeTorque;   // N·m
        float engineTorque;  // N·m
        int32_t number;
    };
    void apply(const Level& level);
    std::array<engine::Object*, 7> opponents() const;
};

}  // namespace game
