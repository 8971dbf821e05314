// The race's live standings on the HUD: every frame each car's progress round the circuit
// is measured along `centreLine` (the children of that object, a closed loop in race
// order, its first point on the finish line), counting the laps each has begun, and
// `placeText` shows the player's place among the player's car and `opponents` ("3/8")
// and `lapText` the lap the player is on ("КРУГ 1/1"). A car is followed from the part
// of the line it was on, so two stretches of track side by side are never mixed up.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ChildPositions.h"
#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class RaceStandings : public GameBehaviour {
public:
    engine::Ref<engine::Object> centreLine;
    std::vector<engine::Ref<engine::Object>> opponents;
    engine::Ref<engine::Text> placeText;
    engine::Ref<engine::Text> lapText;
    // Laps of the race, and the word before the lap count.
    int laps = 1;
    std::string lapWord = "КРУГ ";

    // The player's place now (1 leads), for the console and tests; 0 before the first frame.
    int place() const { return place_; }

    void update() override;

private:
    struct Tracked {
        long segment = -1;
        int lap = 0;
    };
    // Metres round the circuit from the line, laps included.
    float progress(engine::Object& car, Tracked& state, const std::vector<engine::Vec3>& line,
                   const std::vector<float>& along, float lapLength);

    // The centre line's points, and each one's distance from the first along the loop.
    engine::ChildPositions line_;
    std::vector<float> along_;
    float lapLength_ = 0;
    std::vector<Tracked> tracked_;  // the player's car first, then the opponents
    int place_ = 0;
};

void registerRaceStandings(engine::Registry& r);

}  // namespace game
