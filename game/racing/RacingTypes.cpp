// The racing behaviours, registered for scene data and the console.
#include "engine/core/Registry.h"

namespace game {

// These are declared by hand, so the behaviours' headers are not needed here; a signature that
// differs from its definition shows up only when linking.
void registerAIDIFFICULT(engine::Registry&);
void registerInstantiateRacing(engine::Registry&);
void registerTimerGonki(engine::Registry&);
void registerTriggerChackPlayer(engine::Registry&);
void registerTriggerChackPoint(engine::Registry&);
void registerTriggerNumRacing(engine::Registry&);
void registerFinishTrigger(engine::Registry&);
void registerHideAfter(engine::Registry&);
void registerRaceStandings(engine::Registry&);
void registerRaceMinimap(engine::Registry&);

// A new behaviour needs both a declaration above and a call here: with the declaration alone the
// code still builds, but the type is not registered.
void registerRacingBehaviours(engine::Registry& r) {
    registerAIDIFFICULT(r);
    registerInstantiateRacing(r);
    registerTimerGonki(r);
    registerTriggerChackPlayer(r);
    registerTriggerChackPoint(r);
    registerTriggerNumRacing(r);
    registerFinishTrigger(r);
    registerHideAfter(r);
    registerRaceStandings(r);
    registerRaceMinimap(r);
}

}  // namespace game
