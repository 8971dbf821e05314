// The speed test's finish line: every frame it reads the target speed typed into `input`
// and, once the dashboard shows at least that speed, cuts the player's car's controls and
// sends "finissh" to the object named "Timer" (again on every frame the car stays that
// fast).
//
// The target is a whole number of km/h from 50 to 400 (see parseWholeNumber); the field is
// then written back in plain form ("080" becomes "80"). Text that is no such number, an
// empty field included, suspends the check and is left as typed. Starting at 50 means no
// part of a target being typed ("1", "12" on the way to "120") can end a run early.
#pragma once

#include <cstdint>

#include "engine/ui/InputField.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class TestSpeed : public GameBehaviour {
public:
    // Targets accepted, km/h: from the test's usual lowest target up to past any car's top
    // speed. Anything lower would finish a moving car at once, even half-typed.
    static constexpr int32_t kMinTarget = 50;
    static constexpr int32_t kMaxTarget = 400;

    // The car's speed as the dashboard shows it.
    engine::Ref<DashboardReader> inputs;
    // The target speed, km/h, from the last frame the field held one.
    int32_t mspeed = 0;
    // Where the player types the target.
    engine::Ref<engine::InputField> input;

    void update() override;

private:
    // The run's time went to the records once, when the target was first reached.
    bool recorded_ = false;
};

void registerTestSpeed(engine::Registry& r);

}  // namespace game
