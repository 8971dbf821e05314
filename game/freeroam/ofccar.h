// Switches a far object off: every frame, while the player's car is more than 100 m from
// `igrok`, `igrok` is hidden and `rend` disabled; at 100 m or less both are on again.
// Put it on an object other than `igrok`, which it hides.
#pragma once

#include "engine/render/Renderer.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ofccar : public GameBehaviour {
public:
    // The object measured and switched.
    engine::Ref<engine::Object> igrok;
    // Switched together with it.
    engine::Ref<engine::Renderer> rend;
    // Metres from the car to `igrok` in the last frame.
    float dist = 0;

    void update() override;
};

void registerofccar(engine::Registry& r);

}  // namespace game
