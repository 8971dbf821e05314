/*
 * Fills the shared registry in two stages: the kits' types first, then, once per process, the
 * game's player tags and its areas. The areas are reached through a table of function pointers, so
 * adding one takes a declaration and a table entry but no change to the loop.
 */
#include "game/GameTypes.h"

#include <mutex>

#include "engine/core/Registry.h"
#include "engine/render/FollowCamera.h"
#include "game/GameTags.h"
#include "kits/KitTypes.h"
#include "kits/shooter/PlayerTags.h"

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
// Entries run from top to bottom; the loop passes over a null one.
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

// Repeated calls are harmless to the part under the once flag, but registerKitTypes stands outside
// it and is called every time.
void registerGameTypes() {
    kits::registerKitTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        // Before any scene builds a camera or a zombie: they start with these.
        engine::FollowCamera::setDefaultTargetTags({std::string(tags::kCar), std::string(tags::kWalker)});
        kits::shooter::setPlayerTags({.walker = std::string(tags::kWalker),
                                      .car = std::string(tags::kCar),
                                      .camera = std::string(tags::kCamera)});
        for (AreaRegistration a : kAreas)
            if (a) a(engine::Registry::instance());
    });
}

}  // namespace game
