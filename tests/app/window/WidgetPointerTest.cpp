// The mouse on the showcase's widgets, through real SDL events at the widgets' screen
// positions: buttons fire their events (and a disabled one does not), the slider follows a
// drag, the dropdown opens and picks, the text field takes typing, the scroll view is
// dragged and glides on, and a press on no widget is the game's fire.
#include <gtest/gtest.h>

#include "WindowTestEnv.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace app::testing {
namespace {

using engine::Vec2;

class WidgetPointerTest : public WindowTest {
protected:
    void click(Vec2 p) {
        pushMouseMove(*window_, p);
        pushMouseButton(*window_, p, true);
        pushMouseButton(*window_, p, false);
        frames(1);
    }
    engine::Slider& volume() { return *object("/Canvas/Volume").getComponent<engine::Slider>(); }
    engine::Dropdown& choice() { return *object("/Canvas/Choice").getComponent<engine::Dropdown>(); }
};

TEST_F(WidgetPointerTest, ClickAtAButtonFiresItsEventUnlessItIsDisabled) {
    ASSERT_FLOAT_EQ(volume().value(), 0.25f);
    // "Закрыто" is not interactable: its event (value 0.1) never fires.
    click(centreOf("/Canvas/Locked"));
    EXPECT_FLOAT_EQ(volume().value(), 0.25f);
    // A press on the button released elsewhere does not fire either.
    pushMouseButton(*window_, centreOf("/Canvas/Press"), true);
    pushMouseButton(*window_, centreOf("/Canvas/Name"), false);
    frames(1);
    EXPECT_FLOAT_EQ(volume().value(), 0.25f);
    // "Старт" sets the slider to 0.75.
    click(centreOf("/Canvas/Press"));
    EXPECT_FLOAT_EQ(volume().value(), 0.75f);
}

TEST_F(WidgetPointerTest, SliderFollowsTheDragAlongItsTrack) {
    const engine::UiRect track = rectOf("/Canvas/Volume");
    const float y = (track.min.y + track.max.y) / 2;
    pushMouseButton(*window_, {track.min.x + 1, y}, true);
    frames(1);
    EXPECT_FLOAT_EQ(volume().value(), 0.0f);
    pushMouseMove(*window_, {(track.min.x + track.max.x) / 2, y});
    frames(1);
    EXPECT_NEAR(volume().value(), 0.5f, 0.02f);
    // Past the end it stays at the maximum.
    pushMouseMove(*window_, {track.max.x + 50, y + 40});
    pushMouseButton(*window_, {track.max.x + 50, y + 40}, false);
    frames(1);
    EXPECT_FLOAT_EQ(volume().value(), 1.0f);
}

TEST_F(WidgetPointerTest, DropdownOpensItsListAndPicksARow) {
    ASSERT_EQ(choice().value(), 1);
    const engine::UiRect box = rectOf("/Canvas/Choice");
    click(centreOf("/Canvas/Choice"));
    ASSERT_EQ(window_->pointer().openList(), &choice());
    // The rows are as tall as the box, below it while there is room, else above it.
    const float rowHeight = box.height();
    const bool below = box.max.y + rowHeight * 3 <= float(window_->height());
    const float firstRow = below ? box.max.y : box.min.y - rowHeight * 3;
    click({(box.min.x + box.max.x) / 2, firstRow + rowHeight * 2.5f});
    EXPECT_EQ(choice().value(), 2);
    EXPECT_EQ(window_->pointer().openList(), nullptr);

    // A press beside an open list only closes it: the button under it does not fire.
    click(centreOf("/Canvas/Choice"));
    ASSERT_NE(window_->pointer().openList(), nullptr);
    click(centreOf("/Canvas/Press"));
    EXPECT_EQ(window_->pointer().openList(), nullptr);
    EXPECT_FLOAT_EQ(volume().value(), 0.25f);
}

TEST_F(WidgetPointerTest, TextFieldTakesTypingUntilEnter) {
    auto& field = *object("/Canvas/Name").getComponent<engine::InputField>();
    // Typing before the field is clicked goes nowhere.
    pushText("x");
    frames(1);
    EXPECT_EQ(field.text(), "Гонщик");
    click(centreOf("/Canvas/Name"));
    ASSERT_EQ(window_->pointer().focused(), &field);
    pushKey(SDL_SCANCODE_BACKSPACE, true);
    pushKey(SDL_SCANCODE_BACKSPACE, false);
    pushText("и");
    pushText("!");
    // Keys that drive the car are the text's while it is edited.
    pushKey(SDL_SCANCODE_W, true);
    frames(1);
    EXPECT_EQ(field.text(),
              "Гонщи"
              "и!");
    EXPECT_EQ(window_->runtime().input().axis(engine::Axis::Throttle), 0.0f);
    pushKey(SDL_SCANCODE_W, false);
    pushKey(SDL_SCANCODE_RETURN, true);
    frames(1);
    EXPECT_EQ(window_->pointer().focused(), nullptr);
    pushText("?");
    frames(1);
    EXPECT_EQ(field.text(),
              "Гонщи"
              "и!");
}

TEST_F(WidgetPointerTest, ScrollViewIsDraggedAndGlidesOn) {
    auto& view = *object("/Canvas/List").getComponent<engine::ScrollView>();
    auto& content = *object("/Canvas/List/Content").getComponent<engine::RectTransform>();
    const float start = content.anchoredPosition().x;
    const Vec2 from = centreOf("/Canvas/List/Content/Card1");
    // The drag starts on a button; once it moves far enough it is the list's, and the
    // button does not fire when let go.
    pushMouseButton(*window_, from, true);
    frames(1);
    for (int i = 1; i <= 6; ++i) {
        pushMouseMove(*window_, {from.x - 30.0f * float(i), from.y});
        frames(1);
    }
    EXPECT_TRUE(view.dragging);
    pushMouseButton(*window_, {from.x - 180, from.y}, false);
    frames(1);
    EXPECT_FALSE(view.dragging);
    EXPECT_EQ(choice().value(), 1) << "the card's button fired";
    const float released = content.anchoredPosition().x;
    EXPECT_LT(released, start - 100);  // canvas units: 180 px on a 640 px window of 1280
    EXPECT_LT(view.velocity.x, 0.0f);
    // Inertia carries it further left.
    frames(10);
    EXPECT_LT(content.anchoredPosition().x, released - 5);
}

TEST_F(WidgetPointerTest, PressOnNoWidgetIsTheGamesFire) {
    const Vec2 sky{float(window_->width()) * 0.5f, float(window_->height()) * 0.3f};
    pushMouseButton(*window_, sky, true);
    frames(1);
    EXPECT_TRUE(window_->runtime().input().down(engine::Action::Fire));
    pushMouseButton(*window_, sky, false);
    frames(1);
    EXPECT_FALSE(window_->runtime().input().down(engine::Action::Fire));
    // A press on a widget is not.
    pushMouseButton(*window_, centreOf("/Canvas/Press"), true);
    frames(1);
    EXPECT_FALSE(window_->runtime().input().down(engine::Action::Fire));
    pushMouseButton(*window_, centreOf("/Canvas/Press"), false);
    frames(1);
}

}  // namespace
}  // namespace app::testing
