// The garage's behaviours, registered for scene data and the console.
#include "engine/core/Registry.h"
#include "game/garage/ChangeColorsCars.h"
#include "game/garage/CharacterSelector.h"
#include "game/garage/ChosenMarks.h"
#include "game/garage/QualityChangeDrop.h"
#include "game/garage/QuitGame.h"
#include "game/garage/SettingsScreen.h"
#include "game/garage/ShadowDropDown.h"
#include "game/garage/SnapScrolling.h"
#include "game/garage/TestEstOff.h"
#include "game/garage/TorqueKMHSLIDE.h"
#include "game/garage/openhoodcar.h"

namespace game {

// Gathers the garage's registration functions behind one call, so a caller needs only this
// function and a registry. The calls share nothing but `r`, and no result passes between them. A
// new garage behaviour needs its header included above and its call added here.
void registerGarageBehaviours(engine::Registry& r) {
    registerCharacterSelector(r);
    registerChosenMarks(r);
    registerTorqueKMHSLIDE(r);
    registerTestEstOff(r);
    registerChangeColorsCars(r);
    registerSnapScrolling(r);
    registeropenhoodcar(r);
    registerQualityChangeDrop(r);
    registerShadowDropDown(r);
    registerSettingsScreen(r);
    registerQuitGame(r);
}

}  // namespace game
