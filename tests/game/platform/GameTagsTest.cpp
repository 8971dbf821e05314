// The game hands its player tags to the layers below, which know none: a chase camera, a
// zombie and a player health that scene data leaves alone follow, chase and stand up by the
// game's car and walker.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/render/FollowCamera.h"
#include "game/GameTags.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterService.h"
#include "kits/shooter/ZombieCharacter.h"
#include "tests/support/SceneFixture.h"

namespace {

TEST(GameTags, TheChaseCameraFollowsTheGamesCarThenItsWalker) {
    testing_support::SceneFixture f;
    engine::Object& car = f.create("Car");
    car.setTag(std::string(game::tags::kCar));
    engine::Object& walker = f.create("Walker");
    walker.setTag(std::string(game::tags::kWalker));
    auto& rig = f.create("Camera").addComponent<engine::FollowCamera>();
    f.frames(1);
    EXPECT_EQ(rig.target(), &car);
    car.hide();
    f.frames(1);
    EXPECT_EQ(rig.target(), &walker);
}

TEST(GameTags, ZombiesChaseTheWalkerAndAFallenPlayerStandsByTheCar) {
    EXPECT_EQ(kits::shooter::ZombieCharacter().targetTag, game::tags::kWalker);
    EXPECT_EQ(kits::shooter::PlayerHealth().respawnTag, game::tags::kCar);
}

TEST(GameTags, FarZombiesArePosedByTheGamesCamera) {
    testing_support::SceneFixture f;
    engine::Object& camera = f.create("Camera");
    camera.setTag(std::string(game::tags::kCamera));
    f.create("Other camera").setTag("SomeOtherCamera");
    EXPECT_EQ(kits::shooter::ShooterService::of(f.scene()).mainCamera(f.scene(), 1), &camera);
}

}  // namespace
