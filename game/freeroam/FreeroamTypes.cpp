// Free-roam driving's behaviours, registered for scene data and the console.
#include "engine/core/Registry.h"
#include "game/freeroam/ArrowAttach.h"
#include "game/freeroam/CarRecovery.h"
#include "game/freeroam/ExitEnter.h"
#include "game/freeroam/MIniKarta.h"
#include "game/freeroam/OFtraffic.h"
#include "game/freeroam/Offholder.h"
#include "game/freeroam/ResetCar.h"
#include "game/freeroam/Speedometer.h"
#include "game/freeroam/TestSpeed.h"
#include "game/freeroam/Timer.h"
#include "game/freeroam/TimerSec.h"
#include "game/freeroam/enterexitcar.h"
#include "game/freeroam/ofccar.h"

namespace game {

// Passes the given registry to each free-roam behaviour's own register function, which adds the
// class with the fields and operations scene data may name. registerGameTypes reaches this through
// its area table. A new behaviour in this folder needs its include above and its call here, or its
// type stays unknown to the registry.
void registerFreeroamBehaviours(engine::Registry& r) {
    registerExitEnter(r);
    registerenterexitcar(r);
    registerResetCar(r);
    registerCarRecovery(r);
    registerSpeedometer(r);
    registerOffholder(r);
    registerofccar(r);
    registerOFtraffic(r);
    registerArrowAttach(r);
    registerMIniKarta(r);
    registerTestSpeed(r);
    registerTimer(r);
    registerTimerSec(r);
}

}  // namespace game
