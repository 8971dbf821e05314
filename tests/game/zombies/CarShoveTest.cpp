// Where a standing zombie goes when it presses the player's car or stands on it: beside the
// car on the nearer side, at ground level, and nowhere when it is clear of the car.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/zombies/CarShove.h"
#include "tests/support/Printers.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using game::CarContact;

namespace {

struct ShoveCase {
    Vec3 feet;           // the zombie's feet, world
    CarContact contact;  // how it stands to the car
    float toZ;           // where it is put across the car, world Z (when not clear)
};
void PrintTo(const ShoveCase& c, std::ostream* os) {
    *os << "feet at ";
    PrintTo(c.feet, os);
}

class CarShove : public ::testing::TestWithParam<ShoveCase> {};

// A car at (10, 0.55, 0) turned to face +X: its length runs along world X, its width along Z.
TEST_P(CarShove, PutsTheZombieBesideTheCarOnTheNearerSide) {
    testing_support::SceneFixture f;
    Object& car = f.create("Car");
    car.transform().setPosition({10, 0.55f, 0});
    car.transform().setEulerAngles({0, 90, 0});
    auto& body = car.addComponent<BoxCollider>();
    body.setSize({1.7f, 0.6f, 3.8f});
    auto& cabin = car.addComponent<BoxCollider>();
    cabin.setSize({1.5f, 0.5f, 1.8f});
    cabin.setCenter({0, 0.55f, -0.6f});
    const game::CarFootprint box = game::carFootprint(car);
    ASSERT_TRUE(box.valid);
    EXPECT_FLOAT_EQ(box.max.y, 0.8f);

    const ShoveCase& c = GetParam();
    Vec3 out{-99, -99, -99};
    EXPECT_EQ(game::placeBesideCar(c.feet, 0.3f, car, box, out), c.contact);
    if (c.contact == CarContact::Clear) return;
    // Across the car's path: world Z here; its place along the car (world X) is kept.
    EXPECT_NEAR(out.z, c.toZ, 1e-3f);
    EXPECT_NEAR(out.x, c.feet.x, 1e-3f);
    EXPECT_LE(out.y, 0.25f + 1e-3f) << "down off the roof, to the car's underside at most";
}

INSTANTIATE_TEST_SUITE_P(
    Zombies, CarShove,
    ::testing::Values(ShoveCase{{12.2f, 0, 0.2f}, CarContact::Pressed, 1.2f},       // at the nose, a bit to +Z
                      ShoveCase{{12.2f, 0, -0.2f}, CarContact::Pressed, -1.2f},     // at the nose, a bit to -Z
                      ShoveCase{{10, 0, 1.14f}, CarContact::Pressed, 1.2f},         // against its side
                      ShoveCase{{10.5f, 0.85f, -0.3f}, CarContact::Riding, -1.2f},  // on the roof
                      ShoveCase{{12.5f, 0, 0}, CarContact::Clear, 0},               // a step ahead of the nose
                      ShoveCase{{10, 0, 1.3f}, CarContact::Clear, 0}));             // clear of its side

}  // namespace
