/*
 * Builds a small canvas tree and checks where layoutUi places it in screen pixels and what hitTest
 * finds at a point. The layout is a list of elements with a rectangle, a scale and a clip,
 * computed from the scene at the moment of the call. Hit tests work on that list, so the tests lay
 * out again after they change the tree. The canvas's scale factor is also checked on its own,
 * without a scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"

using engine::UiRect;
using engine::Vec2;

namespace {

// Products with 2/3 are not exact in floating point, so edges may differ by a thousandth of a
// pixel.
void expectRect(const UiRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// A 1920x1080 canvas shown on 1280x720 (2/3 of a pixel per unit) with a panel inset by 50
// units, a button inside it and a label filling the button.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        canvasObject = &f.create("Canvas");
        canvasObject->addComponent<engine::Canvas>();
        panel = &f.create("Panel", canvasObject);
        auto& p = panel->addComponent<engine::RectTransform>();
        p.anchorMin = {0, 0};
        p.anchorMax = {1, 1};
        // With the anchors stretched to the parent's corners, the size delta is added to the
        // parent's size: 1920 - 100 by 1080 - 100 gives 1820 by 980, centred, which leaves 50
        // units on each side.
        p.sizeDelta = {-100, -100};
        panel->addComponent<engine::Image>();

        button = &f.create("Buy", panel);
        auto& b = button->addComponent<engine::RectTransform>();
        // Canvas y grows upward, so a pivot of (0, 1) is the top-left corner. The position (10,
        // -20) then puts that corner at canvas (970, 520), and the button reaches right to 1170
        // and down to 420.
        b.pivot = {0, 1};
        b.sizeDelta = {200, 100};
        b.setAnchoredPosition({10, -20});
        button->addComponent<engine::Image>();
        buy = &button->addComponent<engine::Button>();

        label = &f.create("Label", button);
        auto& l = label->addComponent<engine::RectTransform>();
        l.anchorMin = {0, 0};
        l.anchorMax = {1, 1};
        l.sizeDelta = {0, 0};
        label->addComponent<engine::Text>();
    }
    // The result refers into the given layout, so it must not be kept past the next assignment to
    // that layout. ADD_FAILURE does not leave the function; the first element is returned just to
    // have a valid reference.
    const engine::UiElement& element(const engine::UiLayout& layout, engine::Object* o) {
        for (auto& e : layout.elements)
            if (e.object == o) return e;
        ADD_FAILURE() << o->name() << " is not laid out";
        return layout.elements.front();
    }

    testing_support::SceneFixture f;
    engine::Object* canvasObject = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* button = nullptr;
    engine::Object* label = nullptr;
    engine::Button* buy = nullptr;
};

TEST_F(Layout, AnchorsPivotAndPositionPlaceRectanglesOnScreen) {
    auto layout = engine::layoutUi(f.scene(), {1280, 720});
    ASSERT_EQ(layout.elements.size(), 4u);
    const float k = 2.0f / 3.0f;
    expectRect(element(layout, canvasObject).rect, {0, 0}, {1280, 720});
    // Canvas units (50,50)-(1870,1030), y flipped to the top-left origin.
    expectRect(element(layout, panel).rect, {50 * k, 50 * k}, {1870 * k, 1030 * k});
    // The button's top-left pivot sits 10 right of and 20 below the panel's centre (960,540).
    expectRect(element(layout, button).rect, {970 * k, 720 - 520 * k}, {1170 * k, 720 - 420 * k});
    expectRect(element(layout, label).rect, {970 * k, 720 - 520 * k}, {1170 * k, 720 - 420 * k});

    // Scaling the button by 2 about its pivot grows it right and down, label included.
    button->transform().setLocalScale({2, 2, 1});
    layout = engine::layoutUi(f.scene(), {1280, 720});
    // The corner at (970, 520) stays put while the size doubles to 400 by 200, so the far corner
    // moves from (1170, 420) to (1370, 320) in canvas units.
    expectRect(element(layout, label).rect, {970 * k, 720 - 520 * k}, {1370 * k, 720 - 320 * k});
    // Scales multiply down the tree: 2/3 from the canvas times 2 from the button.
    EXPECT_NEAR(element(layout, label).scale.y, 2 * k, 1e-5f);
}

TEST_F(Layout, CanvasScaleBlendsWidthAndHeight) {
    engine::Canvas c;
    // The width ratio is 1 and the height ratio 0.5. The blend is geometric, 1^0.5 * 0.5^0.5 =
    // 0.707, where a plain average would give 0.75.
    EXPECT_FLOAT_EQ(c.scaleFactor({1920, 540}), std::sqrt(0.5f));  // half the height, match 0.5
    c.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c.scaleFactor({1920, 540}), 1.0f);
    // A screen without size gives 1 rather than 0.
    EXPECT_FLOAT_EQ(c.scaleFactor({0, 0}), 1.0f);
}

TEST_F(Layout, HitsReachTheTopmostGraphicAndItsWidget) {
    auto layout = engine::layoutUi(f.scene(), {1280, 720});
    // The button covers about x 647 to 780 and y 373 to 440 in pixels, so this point lies on both
    // the button and its label.
    Vec2 onButton{700, 400};
    auto hit = engine::hitTest(layout, onButton);
    ASSERT_NE(hit.element, nullptr);
    EXPECT_EQ(hit.element->object, label) << "the label is drawn over the button";
    // The label has no widget of its own; the handler comes from its parent.
    EXPECT_EQ(hit.handler, buy);

    hit = engine::hitTest(layout, {100, 100});
    EXPECT_EQ(hit.element->object, panel);
    EXPECT_EQ(hit.handler, nullptr) << "the panel blocks the press but takes none";
    EXPECT_EQ(engine::hitTest(layout, {10, 10}).element, nullptr) << "the canvas has no graphic";

    button->hide();
    // The label disappears together with the button, so the same point now falls through to the
    // panel.
    layout = engine::layoutUi(f.scene(), {1280, 720});
    EXPECT_EQ(engine::hitTest(layout, onButton).element->object, panel);
}

TEST_F(Layout, AScrollViewClipsItsContent) {
    // The panel becomes the viewport; the button is moved to straddle its right edge
    // (canvas x 1760..1960 against the viewport's 1870).
    panel->addComponent<engine::ScrollView>();
    button->getComponent<engine::RectTransform>()->setAnchoredPosition({800, -20});
    auto layout = engine::layoutUi(f.scene(), {1280, 720});
    const float k = 2.0f / 3.0f;
    const auto& e = element(layout, label);
    // What can be seen is the rectangle cut by the clip: of the label's 200 units from 1760 to
    // 1960, the 110 up to 1870 remain.
    expectRect(e.rect.intersect(e.clip), {1760 * k, 720 - 520 * k}, {1870 * k, 720 - 420 * k});

    // Canvas y 470 is the middle of the button, so the two points below differ in x alone: 1800 is
    // inside the viewport, while 1900 is still on the button but past the edge.
    const float y = 720 - 470 * k;
    EXPECT_EQ(engine::hitTest(layout, {1800 * k, y}).handler, buy) << "inside the viewport";
    EXPECT_EQ(engine::hitTest(layout, {1900 * k, y}).element, nullptr) << "clipped away";
}

}  // namespace
