/*
 * Forwards a widget action to an AdPacer looked up anew at each press, so a pacer added or removed
 * in between is noticed at the next one.
 */
#include "game/ads/ShowAdButton.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/ads/AdPacer.h"

namespace game {

void ShowAdButton::ShowAd() {
    engine::Object* target = adPacerObject.get();
    if (!target) return;
    if (AdPacer* pacer = target->getComponent<AdPacer>()) pacer->ShowInter();
}

void registerShowAdButton(engine::Registry& r) {
    r.add<ShowAdButton>("ShowAdButton")
        .field("adPacerObject", &ShowAdButton::adPacerObject)
        .op("ShowAd", &ShowAdButton::ShowAd);
}

}  // namespace game
