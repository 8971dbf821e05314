// An advert occasion that is not a button press: when its object first becomes live (a race's
// finish panel, a wave's reward) it reports one occasion to the AdPacer on the object set in
// scene data, once in its life, as a reward credit pays once. With no object, or no AdPacer
// on it, nothing is counted. Hook: start() only.
#pragma once

#include "engine/core/Handle.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Object;
class Registry;
}  // namespace engine

namespace game {

class AdOccasion : public GameBehaviour {
public:
    // The object carrying the AdPacer (scene data).
    engine::Ref<engine::Object> adPacerObject;

    void start() override;
};

void registerAdOccasion(engine::Registry& r);

}  // namespace game
