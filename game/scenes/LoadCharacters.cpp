#include "game/scenes/LoadCharacters.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/state/Keys.h"
#include "game/state/SharedState.h"

namespace game {

void LoadCharacters::start() {
    int car = prefs().getInt(keys::SelectedCharacter);
    // A store written by a build with more (or fewer) cars falls back to the first car.
    if (car < 0 || car >= static_cast<int>(characterTemplates.size())) car = 0;
    // Axis-aligned whatever the spawn point's own rotation, at the top level.
    if (!characterTemplates.empty() && spawnPoint)
        scenes().instantiate(characterTemplates[car], spawnPoint->transform().position(), engine::Quat::identity());
    startSequence(on());
}

TimedSequence LoadCharacters::on() {
    co_await wait(2.0);
    soundengines(0);
}

void LoadCharacters::soundengines(int) {
    enginesSound = scene() ? scene()->findByTag("Engines") : nullptr;
    engineSoundDrivers.clear();
    if (!enginesSound) return;
    for (auto* s : enginesSound->getComponentsInChildren<kits::enginesound::EngineSound>())
        engineSoundDrivers.emplace_back(s);
    int index = shared::index;
    // No model chosen, or a model with no sound: the template's state stays.
    if (index < 0 || index >= static_cast<int>(engineSoundDrivers.size())) return;
    for (auto& s : engineSoundDrivers) {
        if (s) s->setEnabled(false);
        if (engineSoundDrivers[index]) engineSoundDrivers[index]->setEnabled(true);
    }
}

void registerLoadCharacters(engine::Registry& r) {
    r.add<LoadCharacters>("LoadCharacters")
        .field("characterTemplates", &LoadCharacters::characterTemplates)
        .field("spawnPoint", &LoadCharacters::spawnPoint)
        .readOnly("engineSoundDrivers", &LoadCharacters::engineSoundDrivers)
        .readOnly("enginesSound", &LoadCharacters::enginesSound)
        .op("soundengines", &LoadCharacters::soundengines);
}

}  // namespace game
