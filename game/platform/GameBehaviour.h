// Base of the game's behaviours: an engine behaviour with the facades the game reaches the
// platform through (preferences store, scene loader, vehicle kit, shooter kit, adverts).
// Each facade is fetched afresh from the running scene's runtime, so it is never stale.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/platform/PrefsStore.h"
#include "game/platform/SceneLoader.h"
#include "game/platform/VehicleKit.h"

namespace game {

using engine::TimedSequence;

class GameBehaviour : public engine::Behaviour {
protected:
    PrefsStore prefs() const { return PrefsStore(runtime()); }
    SceneLoader scenes() const { return SceneLoader(runtime()); }
    VehicleKit vehicles() const { return VehicleKit(runtime()); }
};

}  // namespace game
