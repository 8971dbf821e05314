// The unpaced show-advert action: a widget action that finds the AdPacer on the object set
// in scene data and performs its ShowInter, leaving the pacer's count alone. With no object,
// or no AdPacer on it, the action does nothing. No hooks.
#pragma once

#include "engine/core/Handle.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Object;
class Registry;
}  // namespace engine

namespace game {

class ShowAdButton : public GameBehaviour {
public:
    // The object carrying the AdPacer (scene data).
    engine::Ref<engine::Object> adPacerObject;

    void ShowAd();
};

void registerShowAdButton(engine::Registry& r);

}  // namespace game
