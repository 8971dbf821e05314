// Where the window's input goes, decided without a window: a real runtime and scene, SDL
// events made by hand, and the runtime's Input, the widgets' user actions, the advert and
// the settings as the witnesses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/InputRouter.h"
#include "app/window/InterstitialView.h"
#include "app/window/WindowKeys.h"
#include "engine/render/FollowCamera.h"
#include "engine/settings/SettingsFile.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "kits/ads/LocalAdNetwork.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Action;
using engine::Axis;
using engine::Vec2;

// Drawable pixels twice the window's coordinates, as on a high-density screen.
const app::RoutingView kRoutingView{{640, 360}, {320, 180}};
const Vec2 kRoutingOpenGround{20, 20};

Vec2 rectMiddle(const engine::UiRect& r) { return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; }

SDL_Event routedMouseButton(bool down, Vec2 pixels, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = int(pixels.x / 2);
    e.button.y = int(pixels.y / 2);
    return e;
}

SDL_Event routedKey(SDL_Scancode code, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event routedPadButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event routedFinger(Uint32 type, Vec2 pixels) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = pixels.x / kRoutingView.screen.x;
    e.tfinger.y = pixels.y / kRoutingView.screen.y;
    return e;
}

// A canvas with three buttons, one above the other (the top one closes a panel), and a
// router with its user actions heard.
class InputRouting : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object& canvas = f.create("Canvas");
        canvas.addComponent<engine::Canvas>();
        addButton(canvas, "Buy", 0);
        addButton(canvas, "Sell", -150);
        addButton(canvas, "CloseButton", 150);
        router.setUserActionListener([this](const std::string& line) { actions.push_back(line); });
    }
    void addButton(engine::Object& canvas, const char* name, float y) {
        engine::Object& o = f.create(name, &canvas);
        auto& rect = o.addComponent<engine::RectTransform>();
        rect.sizeDelta = {300, 100};
        rect.setAnchoredPosition({0, y});
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>();
    }
    Vec2 centreOf(const char* path) {
        engine::UiLayout layout = engine::layoutUi(f.scene(), kRoutingView.screen);
        const engine::UiElement* e = app::findElement(layout, f.scene().findPath(path));
        if (!e) {
            ADD_FAILURE() << path << " is not laid out";
            return {};
        }
        return rectMiddle(e->rect);
    }
    // Routes `events` and writes the frame's controls, as the window does before a frame.
    void frame(const std::vector<SDL_Event>& events) {
        router.route(events, kRoutingView);
        router.applyControls(f.runtime.input());
    }
    engine::Input& input() { return f.runtime.input(); }

    testing_support::SceneFixture f;
    app::InputRouter router{f.runtime};
    std::vector<std::string> actions;
};

TEST_F(InputRouting, AClickOnAWidgetPressesItAndAClickElsewhereFiresForOneFrame) {
    const Vec2 buy = centreOf("/Canvas/Buy");
    frame({routedMouseButton(true, buy), routedMouseButton(false, buy)});
    EXPECT_EQ(actions, std::vector<std::string>{"click \"/Canvas/Buy\""});
    EXPECT_FALSE(input().down(Action::Fire));

    // Pressed and let go before the frame: the shot still counts once.
    frame({routedMouseButton(true, kRoutingOpenGround), routedMouseButton(false, kRoutingOpenGround)});
    EXPECT_TRUE(input().down(Action::Fire));
    frame({});
    EXPECT_FALSE(input().down(Action::Fire));
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(InputRouting, PadButtonsWorkTheFocusInMenusOnlyAndItsPressesAreHeard) {
    f.create("Chase").addComponent<engine::FollowCamera>();
    EXPECT_FALSE(router.inMenu());  // someone is followed: this is play
    frame({routedPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), routedPadButton(SDL_CONTROLLER_BUTTON_A)});
    EXPECT_EQ(router.focus().focused(), nullptr);
    EXPECT_TRUE(actions.empty());

    f.runtime.setTimeScale(0);  // paused: the widgets are a menu again
    ASSERT_TRUE(router.inMenu());
    // The first move shows where the focus starts (the first button drawn); A presses it
    // and Escape closes the panel. A replay hears both as the clicks they are.
    frame({routedPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), routedPadButton(SDL_CONTROLLER_BUTTON_A),
           routedKey(SDL_SCANCODE_ESCAPE)});
    EXPECT_NE(router.focus().focused(), nullptr);
    EXPECT_EQ(actions, (std::vector<std::string>{"click \"/Canvas/Buy\"", "click \"/Canvas/CloseButton\""}));
    EXPECT_FALSE(input().down(Action::Pause));  // the panel took Escape

    // In a menu the arrows move the focus and reach the player's controls too.
    frame({routedKey(SDL_SCANCODE_UP)});
    EXPECT_EQ(input().axis(Axis::Throttle), 1.0f);
}

TEST_F(InputRouting, AKeyTheSettingsWaitForIsBoundAndGoesNoFurther) {
    auto& settings = f.runtime.services().emplace<engine::SettingsService>(f.runtime, engine::SettingsFile::kNoFile,
                                                                           engine::Settings{}, engine::Settings{});
    settings.beginRebind(engine::BoundAction::Brake);
    frame({routedKey(SDL_SCANCODE_W)});  // the throttle's key by default
    EXPECT_FALSE(settings.rebinding());
    EXPECT_EQ(settings.current().keys[size_t(engine::BoundAction::Brake)], "W");
    EXPECT_EQ(input().axis(Axis::Throttle), 0.0f);

    const engine::KeyBindings before = settings.current().keys;
    settings.beginRebind(engine::BoundAction::Handbrake);
    frame({routedKey(SDL_SCANCODE_ESCAPE)});  // keeps the old key, and does not pause
    EXPECT_FALSE(settings.rebinding());
    EXPECT_EQ(settings.current().keys, before);
    EXPECT_FALSE(input().down(Action::Pause));
}

struct AdvertCase {
    const char* name;
    std::vector<SDL_Event> (*events)(Vec2 closeButton, Vec2 widget);
    bool closes;  // and is heard as "close-advert"
};
void PrintTo(const AdvertCase& c, std::ostream* os) { *os << c.name; }

class AdvertRouting : public InputRouting, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertRouting, TakesEveryInputAndClosesOnlyByItsOwnControls) {
    struct : kits::ads::InitListener {
        void onInitializationFinished(const std::vector<std::string>&) override {}
    } listener;
    auto& ads = kits::ads::adSdk(f.runtime);
    ads.initialize(std::string(48, 'a'), kits::ads::kInterstitial, listener);
    f.run(kits::ads::LocalAdNetwork::kLoadSeconds + 0.1);
    ads.show(kits::ads::kInterstitial, kits::ads::kShowInterstitial);
    ASSERT_TRUE(ads.interstitialShowing());

    const engine::UiRect close = app::InterstitialView::closeButton(kRoutingView.screen);
    frame(GetParam().events(rectMiddle(close), centreOf("/Canvas/Buy")));
    EXPECT_EQ(ads.interstitialShowing(), !GetParam().closes);
    EXPECT_EQ(actions, GetParam().closes ? std::vector<std::string>{"close-advert"} : std::vector<std::string>{});
    // Nothing reached the car or the walker meanwhile.
    EXPECT_EQ(input().axis(Axis::Throttle), 0.0f);
    EXPECT_FALSE(input().down(Action::Fire));
}

INSTANTIATE_TEST_SUITE_P(
    InputRouting, AdvertRouting,
    ::testing::Values(
        AdvertCase{"Escape", [](Vec2, Vec2) { return std::vector{routedKey(SDL_SCANCODE_ESCAPE)}; }, true},
        AdvertCase{"PadB", [](Vec2, Vec2) { return std::vector{routedPadButton(SDL_CONTROLLER_BUTTON_B)}; }, true},
        AdvertCase{"ClickOnClose",  // pressed and released on the close button
                   [](Vec2 c, Vec2) {
                       return std::vector{routedMouseButton(true, c), routedMouseButton(false, c)};
                   },
                   true},
        AdvertCase{"TapOnClose",
                   [](Vec2 c, Vec2) {
                       return std::vector{routedFinger(SDL_FINGERDOWN, c), routedFinger(SDL_FINGERUP, c)};
                   },
                   true},
        AdvertCase{"PressedOnCloseReleasedOff",  // slid off the button: no close
                   [](Vec2 c, Vec2) {
                       return std::vector{routedMouseButton(true, c), routedMouseButton(false, kRoutingOpenGround)};
                   },
                   false},
        AdvertCase{"ClickOnAWidgetBehind",
                   [](Vec2, Vec2 w) {
                       return std::vector{routedMouseButton(true, w), routedMouseButton(false, w)};
                   },
                   false},
        AdvertCase{"ThrottleAndClickOnOpenGround",
                   [](Vec2, Vec2) {
                       return std::vector{routedKey(SDL_SCANCODE_W), routedMouseButton(true, kRoutingOpenGround)};
                   },
                   false}),
    [](const ::testing::TestParamInfo<AdvertCase>& info) { return std::string(info.param.name); });

struct WindowKeyCase {
    SDL_Scancode key;
    Uint16 mod;
    bool repeat;
    app::WindowKey expected;
};

TEST(WindowKeys, TheWindowKeepsItsOwnKeysAndLetsRepeatsThrough) {
    const WindowKeyCase cases[] = {
        {SDL_SCANCODE_F11, 0, false, app::WindowKey::Fullscreen},
        {SDL_SCANCODE_RETURN, KMOD_LALT, false, app::WindowKey::Fullscreen},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, false, app::WindowKey::Fullscreen},
        {SDL_SCANCODE_RETURN, 0, false, app::WindowKey::None},  // Enter alone presses widgets
        {SDL_SCANCODE_F3, 0, false, app::WindowKey::FrameStats},
        {SDL_SCANCODE_F12, 0, false, app::WindowKey::Screenshot},
        {SDL_SCANCODE_F12, 0, true, app::WindowKey::None},  // held: one screenshot
        {SDL_SCANCODE_ESCAPE, 0, false, app::WindowKey::None},
    };
    for (const WindowKeyCase& c : cases) {
        SDL_Event e = routedKey(c.key);
        e.key.keysym.mod = c.mod;
        e.key.repeat = c.repeat;
        EXPECT_EQ(app::windowKey(e.key), c.expected) << SDL_GetScancodeName(c.key) << " mod " << c.mod;
    }
    EXPECT_EQ(app::windowKey(routedKey(SDL_SCANCODE_F11, false).key), app::WindowKey::None);  // released
    EXPECT_TRUE(app::isFrameInput(SDL_FINGERMOTION));
    EXPECT_TRUE(app::isFrameInput(SDL_CONTROLLERBUTTONDOWN));
    EXPECT_FALSE(app::isFrameInput(SDL_CONTROLLERBUTTONUP));  // pads' buttons are read as held
    EXPECT_FALSE(app::isFrameInput(SDL_WINDOWEVENT));
}

}  // namespace
