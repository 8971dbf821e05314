// Weapon kills on a real frame loop: rounds fired by the walking player lower the health all
// zombies share; the hit that takes it to 0 or below kills and counts, and from then on, for
// the rest of the program run, every hit on a living zombie does.
#include <gtest/gtest.h>

#include "kits/shooter/BodyPart.h"
#include "tests/game/zombies/HuntScene.h"

using namespace engine;
using namespace hunt_test;
using game::shared::hp;
using game::shared::ZombieCOUNT;

namespace {

// The player on foot beside its car, a zombie 6 m ahead, rounds along +Z from `aimAt`
// (relative to the player's feet).
struct Shooting {
    Shooting(HuntScene& scene, Vec3 aimAt) : f(scene) {
        f.parkedCar({-10, 0, 0}).canControl = false;
        Object& walker = f.walker({0, 0, -6});
        weapon = walker.getComponentInChildren<kits::shooter::Weapon>();
        Object& aim = f.create("Aim", &walker);
        aim.transform().setLocalPosition(aimAt);
        weapon->aim = &aim;
        weapon->damage = 25;
        target = &f.zombie({0, 0, 0});
        f.frames(2);
    }
    // One round, then long enough for the next.
    void shoot() {
        ASSERT_TRUE(weapon->fire());
        f.frames(10);
    }
    bool dying() const { return target->getComponent<game::Zombie>()->isDying(); }

    HuntScene& f;
    kits::shooter::Weapon* weapon = nullptr;
    Object* target = nullptr;
};

struct PartCase {
    float aimHeight;
    kits::shooter::BodyPart part;
    int hitsToKill;  // at 25 damage a round from 100 health
};
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << kits::shooter::bodyPartName(c.part) << " at height " << c.aimHeight;
}

class FirstKill : public ::testing::TestWithParam<PartCase> {};

TEST_P(FirstKill, TakesTheSharedHealthToZeroAtTheBodyPartsMultiplier) {
    HuntScene scene;
    Shooting s(scene, {0, GetParam().aimHeight, 0});
    for (Collider* c : s.target->getComponentsInChildren<Collider>())
        if (c != s.target->getComponent<CharacterController>()) {
            EXPECT_FALSE(c->enabled()) << "limbs off on foot";
        }
    for (int i = 1; i < GetParam().hitsToKill; ++i) s.shoot();
    EXPECT_FALSE(s.dying());
    EXPECT_EQ(ZombieCOUNT, 0);
    s.shoot();
    EXPECT_EQ(s.weapon->lastShot().part, GetParam().part);
    EXPECT_TRUE(s.dying());
    EXPECT_EQ(ZombieCOUNT, 1);
    EXPECT_LE(hp, 0);
    EXPECT_TRUE(HuntScene::isDown(*s.target)) << "the kit's dying state disables the controller";
}

INSTANTIATE_TEST_SUITE_P(Weapon, FirstKill,
                         ::testing::Values(PartCase{1.4f, kits::shooter::BodyPart::Torso, 4},    // x1: 100 in four
                                           PartCase{1.72f, kits::shooter::BodyPart::Head, 1}));  // x4: at once

TEST(WeaponKill, OnceTheHealthHasRunOutEveryZombieDiesAtItsFirstHitAlsoInALaterHunt) {
    {
        HuntScene first;
        Shooting s(first, {0, 1.4f, 0});
        for (int i = 0; i < 4; ++i) s.shoot();
        ASSERT_EQ(ZombieCOUNT, 1);
        const float left = hp;
        // A round into the falling body, as the weapon hands it to the hook.
        kits::shooter::HitInfo onTheDying;
        onTheDying.zombie = s.target->getComponent<game::Zombie>();
        onTheDying.damage = 25;
        game::Zombie::weaponHit(onTheDying);
        EXPECT_EQ(hp, left) << "a dying zombie's hits lower nothing";
        EXPECT_EQ(ZombieCOUNT, 1);
        Object& next = first.zombie({0, 0, 3});
        next.getComponent<game::Zombie>()->die();
        first.frames(1);
        EXPECT_EQ(ZombieCOUNT, 1) << "deaths by other causes are not counted";
    }
    HuntScene later(HuntScene::LaterHunt{});
    ZombieCOUNT = 0;                      // as the next hunt's OnOff sets it
    Shooting s(later, {0.12f, 0.5f, 0});  // a leg: the smallest multiplier
    s.shoot();
    EXPECT_EQ(s.weapon->lastShot().part, kits::shooter::BodyPart::Leg);
    EXPECT_TRUE(s.dying());
    EXPECT_EQ(ZombieCOUNT, 1);
}

}  // namespace
