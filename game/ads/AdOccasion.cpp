/*
 * Resolves the AdPacer when start() runs and calls its acionAd, which counts the occasion, may
 * show an advert, and stores the count.
 */
#include "game/ads/AdOccasion.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/ads/AdPacer.h"

namespace game {

void AdOccasion::start() {
    engine::Object* target = adPacerObject.get();
    if (!target) return;
    if (AdPacer* pacer = target->getComponent<AdPacer>()) pacer->acionAd();
}

void registerAdOccasion(engine::Registry& r) {
    r.add<AdOccasion>("AdOccasion").field("adPacerObject", &AdOccasion::adPacerObject);
}

}  // namespace game
