// A snapping horizontal list. Sits on the content object of a scroll view: on its first
// frame it makes `panCount` copies of the panel template side by side (each the template's
// width plus `panOffset` further right), panel i from entry i of `panVariants` when that
// list is given (variants of the panel template, each filled with its own content). Every
// physics step it picks the panel nearest to the snap point, grows panels near it (towards
// 1.3) and shrinks those away (towards 0.8), and, once the player has let go and the list is
// slower than 400 units/s, glides the content to the picked panel. Inertia is switched on when a drag starts and off
// once the list is slow or past either end.
//
// Hooks: start() builds the list; fixedUpdate() (every physics step, t = fixedDeltaTime)
// scales and glides. `Scrolling` is wired to the scroll view's drag start (true) and end
// (false).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/platform/GameBehaviour.h"
#include "game/platform/TemplateRef.h"

namespace engine {
class Registry;
}

namespace game {

class SnapScrolling : public GameBehaviour {
public:
    // --- Settings (scene data; the ranges are those scene data may use) ---
    // Panels to make, 1 to 50.
    int panCount = 1;
    // Gap between neighbouring panels in the content's units, 0 to 500; also the distance
    // over which panels grow.
    int panOffset = 0;
    // Glide speed to the picked panel, 0 to 20.
    float snapSpeed = 0;
    // Strength of the growth near the snap point, 0 to 10.
    float scaleOffset = 0;
    // Speed at which panels reach their target size, 1 to 20.
    float scaleSpeed = 1;
    // The panel: a template whose root carries a RectTransform.
    TemplateRef panTemplate;
    // Optional, one per panel: the template panel i is copied from instead of `panTemplate`
    // (a variant of it that fills in that panel's texts and bindings).
    std::vector<TemplateRef> panVariants;
    engine::Ref<engine::ScrollView> scrollRect;

    // --- Worked out at run time ---
    std::vector<engine::Ref<engine::Object>> instPans;
    // Per panel, the content position that puts it at the snap point: minus its local x.
    std::vector<engine::Vec2> pansPos;
    // Per panel, the last computed scale.
    std::vector<engine::Vec2> pansScale;
    engine::Ref<engine::RectTransform> contentRect;
    // The content position last written by the glide (y stays 0).
    engine::Vec2 contentVector;
    // The panel nearest to the snap point in the last physics step.
    int selectedPanID = 0;
    // True while the player drags the list.
    bool isScrolling = false;

    void start() override;
    void fixedUpdate() override;

    void Scrolling(bool scroll);

    // The size a panel at distance `d` from the snap point heads for: 1.3 at the point
    // (also with no growth or no gap), down to 0.8 far from it; never NaN.
    static float targetScale(float d, float scaleOffset, int panOffset);
};

void registerSnapScrolling(engine::Registry& r);

}  // namespace game
