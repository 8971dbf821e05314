/*
 * Steps a scene by frames or seconds to check how a scroll view moves its content. The fixture
 * puts the view on a viewport with the content beneath it, and a recorder on a separate object
 * takes the drag events. The tests start and end drags or write the velocity directly, advance the
 * scene, then read the content's anchored position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiRecorder.h"
#include "tests/support/SceneFixture.h"

using engine::Json;

namespace {

class ScrollViewGlide : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::UiRecorder::registerOnce();
        recorder = &f.create("List").addComponent<ui_test::UiRecorder>();
        auto& viewport = f.create("Viewport");
        content = &f.create("Content", &viewport).addComponent<engine::RectTransform>();
        view = &viewport.addComponent<engine::ScrollView>();
        view->content = content;
        ui_test::SceneResolver r(f.scene());
        // Both events call the same operation, so the order and the flag are what tell a begin
        // from an end.
        ui_test::assignField(*view, "onBeginDrag", ui_test::binding("/List", "setFlag"), r);
        ui_test::assignField(*view, "onEndDrag", ui_test::binding("/List", "setFlag"), r);
        f.frames(1);
    }
    float x() const { return content->anchoredPosition().x; }

    testing_support::SceneFixture f;
    ui_test::UiRecorder* recorder = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ScrollView* view = nullptr;
};

TEST_F(ScrollViewGlide, DragEventsPassTrueThenFalse) {
    view->beginDrag();
    EXPECT_TRUE(view->dragging);
    view->endDrag(600);
    EXPECT_FALSE(view->dragging);
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_EQ(recorder->calls[0].second, true);
    EXPECT_EQ(recorder->calls[1].second, false);
}

TEST_F(ScrollViewGlide, InertiaDecaysTheVelocityAndTheContentComesToRest) {
    view->beginDrag();
    view->endDrag(600);
    f.run(1.0);
    // After one second 13.5 % of the speed is left; the content covered about
    // 600 * (1 - 0.135) / ln(1 / 0.135) = 259 units.
    EXPECT_NEAR(view->velocity.x, 600 * 0.135, 0.5);
    // The wide tolerance covers the gap between summing whole frames and the exact integral.
    EXPECT_NEAR(x(), 600 * (1 - 0.135) / std::log(1 / 0.135), 6.0);
    EXPECT_EQ(view->velocity.y, 0);

    // From 600 the speed falls to 1 after about 3.2 seconds, so five seconds in all are enough for
    // the stop.
    f.run(4.0);  // below 1 unit per second the glide stops
    EXPECT_EQ(view->velocity.x, 0);
    float rest = x();
    f.frames(10);
    EXPECT_EQ(x(), rest);
}

TEST_F(ScrollViewGlide, NothingGlidesWithInertiaOffOrDuringADrag) {
    view->beginDrag();
    view->endDrag(-500);
    // Inertia goes off after the drag has left a speed behind, so an unmoved content shows that
    // the speed is dropped before it is applied even once.
    view->inertia = false;
    f.frames(1);
    EXPECT_EQ(view->velocity.x, 0) << "inertia off drops the velocity";
    EXPECT_EQ(x(), 0);

    view->inertia = true;
    view->beginDrag();
    f.frames(30);
    EXPECT_EQ(x(), 0) << "a drag that does not move the content leaves it in place";
    view->dragBy({-40, 25});
    f.frames(1);
    EXPECT_EQ(x(), -40);
    EXPECT_EQ(content->anchoredPosition().y, 25);
    EXPECT_LT(view->velocity.x, 0) << "the velocity follows the drag";
}

TEST_F(ScrollViewGlide, AHorizontalOnlyViewIgnoresVerticalSpeed) {
    view->vertical = false;
    // Both axes get the same speed, so the difference in the result comes from the disabled axis
    // alone. Its speed is cleared, not just left unused.
    view->velocity = {300, 300};
    f.frames(6);
    EXPECT_GT(x(), 0);
    EXPECT_EQ(content->anchoredPosition().y, 0);
    EXPECT_EQ(view->velocity.y, 0);
}

}  // namespace
