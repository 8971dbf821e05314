// The zombie hunt in the window as a player meets it, through real SDL events on the shipped
// scene: E at the wheel gets out (the zombies' own controllers don't make it "on foot"), the
// on-foot view shows a crosshair and the E key beside the get-in button, a left click on a
// zombie under the crosshair lowers the zombies' health and marks the hit, a miss puffs where
// it lands, and E gets back in.
//
// Set DRIVETOWN_WINDOW_SHOTS to a folder to keep the frames.
#include <gtest/gtest.h>

#include "WindowTestEnv.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "game/platform/ShooterKit.h"
#include "game/state/SharedState.h"
#include "kits/shooter/ShooterPlayer.h"

namespace app::testing {
namespace {

class WindowHuntTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!window_) return;
        auto error = window_->session().loadIndex(3);
        ASSERT_FALSE(error) << *error;
        // Seated by the opening entry, 2 s in (long frames: only the time counts here).
        for (int i = 0; i < 45; ++i) {
            window_->pumpEvents();
            window_->frame(0.05f);
        }
    }
    bool onFoot() { return game::ShooterKit(&window_->runtime()).playerOnFoot(); }
    void tapKey(SDL_Scancode k) {
        pushKey(k, true);
        frames(2);
        pushKey(k, false);
        frames(2);
    }
    // Bright, nearly white pixels inside `r`.
    int whitePixelsIn(const std::vector<std::uint8_t>& f, engine::UiRect r) const {
        int n = 0;
        for (int y = std::max(0, int(r.min.y)); y < std::min(window_->height(), int(r.max.y)); ++y)
            for (int x = std::max(0, int(r.min.x)); x < std::min(window_->width(), int(r.max.x)); ++x) {
                const size_t i = (size_t(y) * size_t(window_->width()) + size_t(x)) * 4;
                n += f[i] > 225 && f[i + 1] > 225 && f[i + 2] > 225;
            }
        return n;
    }
};

TEST_F(WindowHuntTest, OutOfTheCarAClickOnTheZombieUnderTheCrosshairHitsItAndEGetsBackIn) {
    ASSERT_FALSE(onFoot()) << "seated";
    ASSERT_FALSE(window_->shooterHud().crosshair());
    tapKey(SDL_SCANCODE_E);
    ASSERT_TRUE(onFoot()) << "E at the wheel, among walking zombies, gets out";
    frames(10);

    // The get-in button shows with the E key drawn beside it.
    const engine::UiRect button = rectOf("/FullPlayer/WalkCanvas/Sest");
    std::vector<std::uint8_t> f = drawFrames(*window_, 1);
    keepShot("hunt-on-foot", window_->width(), window_->height(), f);
    const float side = std::min(button.height(), 56 * window_->height() / 720.0f);
    const engine::UiRect key{{button.min.x - side - 20, button.min.y}, {button.min.x - 4, button.max.y}};
    EXPECT_GT(whitePixelsIn(f, key), int(side * side * 0.3f)) << "the E keycap";

    // A zombie put where the walker aims, 6 m ahead.
    engine::Object* walker = game::ShooterKit(&window_->runtime()).player();
    ASSERT_TRUE(walker);
    engine::Vec3 origin, direction;
    walker->getComponent<kits::shooter::ShooterPlayer>()->aimRay(origin, direction);
    engine::Object* zombie = window_->runtime().scene()->findByTag("Zombie");
    ASSERT_TRUE(zombie);
    const engine::Vec3 feet = walker->transform().position() + direction * 6.0f;
    zombie->transform().setPosition({feet.x, walker->transform().position().y, feet.z});
    frames(2);
    ASSERT_TRUE(window_->shooterHud().crosshair());
    const engine::Vec2 aim = *window_->shooterHud().crosshair();

    const float health = game::shared::hp;
    pushMouseButton(*window_, aim, true);
    frames(1);
    pushMouseButton(*window_, aim, false);
    f = drawFrames(*window_, 2);
    keepShot("hunt-hit", window_->width(), window_->height(), f);
    EXPECT_LT(game::shared::hp, health) << "the zombies' health falls";
    EXPECT_GE(window_->shooterHud().hitsShown(), 1) << "a hit marker";

    // Aimed at the ground a few metres ahead: a miss, with a puff where it lands.
    walker->getComponent<kits::shooter::ShooterPlayer>()->setAimPitch(-25);
    frames(12);  // the next round is ready
    const int misses = window_->shooterHud().missesShown();
    const engine::Vec2 low = *window_->shooterHud().crosshair();
    pushMouseButton(*window_, low, true);
    frames(1);
    pushMouseButton(*window_, low, false);
    f = drawFrames(*window_, 2);
    keepShot("hunt-miss", window_->width(), window_->height(), f);
    EXPECT_GT(window_->shooterHud().missesShown(), misses);

    tapKey(SDL_SCANCODE_E);
    EXPECT_FALSE(onFoot()) << "E on foot gets back in";
    EXPECT_FALSE(window_->shooterHud().crosshair());
}

}  // namespace
}  // namespace app::testing
