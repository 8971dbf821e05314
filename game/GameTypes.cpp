#include "game/GameTypes.h"

#include <mutex>

#include "engine/core/Registry.h"
#include "kits/KitTypes.h"

namespace game {

void registerAdsBehaviours(engine::Registry&);

void registerStateBehaviours(engine::Registry&);
void registerScenesBehaviours(engine::Registry&);

void registerGarageBehaviours(engine::Registry&);
void registerRacingBehaviours(engine::Registry&);
void registerFreeroamBehaviours(engine::Registry&);
void registerZombiesBehaviours(engine::Registry&);
void registerRecordsBehaviours(engine::Registry&);

// Each area's table of behaviours, defined in that area's folder. Add new areas here.
using AreaRegistration = void (*)(engine::Registry&);
static const AreaRegistration kAreas[] = {
    nullptr,
    registerStateBehaviours,
    registerScenesBehaviours,
    registerAdsBehaviours,
    registerGarageBehaviours,
    registerRacingBehaviours,
    registerFreeroamBehaviours,
    registerZombiesBehaviours,
    registerRecordsBehaviours,
};

void registerGameTypes() {
    kits::registerKitTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        for (AreaRegistration a : kAreas)
            if (a) a(engine::Registry::instance());
    });
}

}  // namespace game
