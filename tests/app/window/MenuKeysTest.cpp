// Menus without a mouse, through real SDL key events on the shipped scenes: Tab moves the
// focus (drawn as an outline), Enter presses, Escape closes the panel on top; from the
// garage a mode starts and the game comes back to the garage by keys alone.
#include <gtest/gtest.h>

#include <string>

#include "WindowTestEnv.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "kits/ads/AdSdk.h"

namespace app::testing {
namespace {

class MenuKeysTest : public WindowTest {
protected:
    void tap(SDL_Scancode k) {
        pushKey(k, true);
        pushKey(k, false);
        frames(1);
    }
    std::string focusedPath() const {
        engine::Component* c = window_->focus().focused();
        return c ? c->object().path() : std::string();
    }
    // Tabs until the focus is on the widget whose path ends with `suffix`.
    bool tabTo(const std::string& suffix) {
        for (int i = 0; i < 80; ++i) {
            if (focusedPath().ends_with(suffix)) return true;
            tap(SDL_SCANCODE_TAB);
        }
        return false;
    }
    int sceneIndex() { return window_->runtime().scene() ? window_->runtime().scene()->buildIndex() : -1; }
    // Frames until scene `index` runs; an advert on the way is closed with Escape.
    bool waitForScene(int index) {
        for (int i = 0; i < 1200 && sceneIndex() != index; ++i) {
            auto* ads = kits::ads::findAdSdk(window_->runtime());
            if (ads && ads->interstitialShowing())
                tap(SDL_SCANCODE_ESCAPE);
            else
                frames(1);
        }
        return sceneIndex() == index;
    }
    void TearDown() override {
        if (window_) window_->resetInput();
    }
};

TEST_F(MenuKeysTest, FromTheGarageAModeStartsAndComesBackByKeysAlone) {
    ASSERT_FALSE(window_->session().loadIndex(1));
    frames(2);
    ASSERT_TRUE(tabTo("/NavBar/PlayButton")) << focusedPath();
    tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(window_->runtime().scene()->findPath("/Canvas/Modes")->live());
    ASSERT_TRUE(tabTo("/FreeRoad/Go")) << focusedPath();
    tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(waitForScene(2)) << "scene " << sceneIndex();

    ASSERT_TRUE(tabTo("/Canvas/Menu")) << focusedPath();
    tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(waitForScene(1)) << "scene " << sceneIndex();
}

TEST_F(MenuKeysTest, TheFocusIsDrawnAndEscapeClosesThePanelOnTop) {
    ASSERT_FALSE(window_->session().loadIndex(1));
    frames(2);
    const std::vector<std::uint8_t> unfocused = drawFrames(*window_, 1);
    ASSERT_TRUE(tabTo("/NavBar/SettingsButton")) << focusedPath();
    EXPECT_GT(differingPixels(unfocused, drawFrames(*window_, 1)), 200);

    tap(SDL_SCANCODE_RETURN);
    engine::Object* settings = window_->runtime().scene()->findPath("/Canvas/Settings");
    ASSERT_TRUE(settings->live());
    // The arrows walk the open panel: down from the quality dropdown is the shadows one.
    ASSERT_TRUE(tabTo("/Settings/Quality")) << focusedPath();
    tap(SDL_SCANCODE_DOWN);
    EXPECT_TRUE(focusedPath().ends_with("/Settings/Shadows")) << focusedPath();
    tap(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_FALSE(settings->live());
}

// The garage's Quit asks first. A dialog opened by the pointer over the focused widget
// keeps Enter from pressing what it covers; Escape cancels it and the focus is back where
// it was; only the dialog's own Quit ends the game.
TEST_F(MenuKeysTest, QuitAsksFirstAndADialogKeepsEnterToItself) {
    ASSERT_FALSE(window_->session().loadIndex(1));
    frames(2);
    engine::Scene& garage = *window_->runtime().scene();
    engine::Object* modes = garage.findPath("/Canvas/Modes");
    engine::Object* dialog = garage.findPath("/Canvas/QuitConfirm");
    ASSERT_TRUE(tabTo("/NavBar/PlayButton")) << focusedPath();
    garage.findPath("/Canvas/TopBar/QuitButton")->getComponent<engine::Button>()->press();
    frames(1);
    ASSERT_TRUE(dialog->live());

    tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(modes->live()) << "Enter pressed the play button under the dialog";
    EXPECT_FALSE(window_->runtime().quitRequested());
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(dialog->live());
    tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(modes->live()) << focusedPath();

    ASSERT_TRUE(tabTo("/TopBar/QuitButton")) << focusedPath();
    tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(dialog->live());
    EXPECT_FALSE(window_->runtime().quitRequested());
    ASSERT_TRUE(tabTo("/QuitConfirm/Box/QuitButton")) << focusedPath();
    tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(window_->runtime().quitRequested());
}

// Right walks the shop's cards and, past the last one in view, carries the list on.
TEST_F(MenuKeysTest, ArrowsWalkTheShopListAndCarryItOn) {
    ASSERT_FALSE(window_->session().loadIndex(1));
    frames(2);
    ASSERT_TRUE(tabTo("/NavBar/ShopButton")) << focusedPath();
    tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(tabTo("/Engine0/BuyButton")) << focusedPath();
    for (int i = 0; i < 12 && !focusedPath().ends_with("/Engine6/BuyButton"); ++i) {
        tap(SDL_SCANCODE_RIGHT);
        frames(10);  // the list glides most of the way to the panel it snaps to
    }
    EXPECT_TRUE(focusedPath().ends_with("/Engine6/BuyButton")) << focusedPath();
}

// The pad alone: the d-pad moves the focus, B closes the panel on top, A presses.
TEST_F(MenuKeysTest, APadWalksTheGarageMenus) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller subsystem";
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(window_->session().loadIndex(1));
    frames(2);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, 1);
        frames(1);
        SDL_JoystickSetVirtualButton(stick, b, 0);
        frames(1);
    };
    // The first press shows where the focus starts: the top bar's menu button.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(focusedPath().ends_with("/TopBar/MenuButton")) << focusedPath();
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_TRUE(focusedPath().ends_with("/TopBar/QuitButton")) << focusedPath();
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(focusedPath().ends_with("/TopBar/MenuButton")) << focusedPath();

    engine::Object* carPanel = window_->runtime().scene()->findPath("/Canvas/CarPanel");
    ASSERT_TRUE(carPanel->live());
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(carPanel->live());

    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(waitForScene(0)) << "scene " << sceneIndex();
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    frames(1);
}

}  // namespace
}  // namespace app::testing
