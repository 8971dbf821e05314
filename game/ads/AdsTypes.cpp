// The advertising area's table of behaviours.
#include "engine/core/Registry.h"
#include "game/ads/AdOccasion.h"
#include "game/ads/AdPacer.h"
#include "game/ads/ShowAdButton.h"

namespace game {

void registerAdsBehaviours(engine::Registry& r) {
    registerAdPacer(r);
    registerAdOccasion(r);
    registerShowAdButton(r);
}

}  // namespace game
