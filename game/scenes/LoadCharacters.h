// The level's car spawner: on its first frame creates the stored car's template at the spawn
// point, axis-aligned and top level; 2 s later switches on the engine sound of the chosen
// engine model among those under the car's "Engines" object.
#pragma once

#include <vector>

#include "game/platform/GameBehaviour.h"
#include "kits/enginesound/EngineSound.h"

namespace game {

class LoadCharacters : public GameBehaviour {
public:
    std::vector<TemplateRef> characterTemplates;  // same order as the garage's cars
    engine::Ref<engine::Object> spawnPoint;
    std::vector<engine::Ref<kits::enginesound::EngineSound>> engineSoundDrivers;  // found at run time
    engine::Ref<engine::Object> enginesSound;                                     // found at run time

    void start() override;
    TimedSequence on();
    // Enables the engine sound of engine model `TestEstOff.index`; the argument is ignored.
    void soundengines(int ignored);
};

}  // namespace game
