// The paint shop: repaints the car body present (the active object tagged "Body", its
// renderers and those of its active descendants) with one of the paint materials, and keeps
// the paint number under "Ind", one entry for every car.
//
// Hooks: start() (first frame) reads "Ind" (0 when absent) and starts changecolor, which
// repaints with it 0.2 s of game time later. A paint number outside `bodyMat` paints and
// stores nothing; so does a repaint with no body present.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class ChangeColorsCars : public GameBehaviour {
public:
    // The paint materials; the paint number indexes them.
    std::vector<engine::AssetRef<engine::MaterialAsset>> bodyMat;
    // The body's renderers and the body found by the last repaint.
    std::vector<engine::Ref<engine::Renderer>> body2;
    engine::Ref<engine::Object> Child;

    void start() override;

    void childsmena(int paint);
    TimedSequence changecolor();

private:
    // The paint number read on the first frame.
    int index = 0;
};

void registerChangeColorsCars(engine::Registry& r);

}  // namespace game
