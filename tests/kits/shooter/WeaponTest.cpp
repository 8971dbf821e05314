// Weapons in a running scene: each round goes through the scene's hit hook with the body
// part struck and its multiplier (also inside a zombie's capsule, where the limbs decide),
// a round between the legs flies on, the game's kind of hook kills into the dying state,
// no hook lowers the zombie's own health, and the magazine, reserve and reload count right.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Particles.h"
#include "kits/shooter/ShooterService.h"
#include "tests/kits/shooter/ShooterScene.h"

namespace shooter_test {
namespace {

// What the hook was told, copied out.
struct Told {
    std::string object;
    BodyPart part;
    float multiplier;
    float total;
    bool zombie;
    bool dying;
};

class Weapons : public ::testing::Test, public ShooterScene {
protected:
    Weapons() {
        shooter = &player({0, 0, 0});
        gun = shooter->findChild("Gun")->getComponent<Weapon>();
        // An aim object fixes the ray exactly: from (x, y, 0) along +Z.
        aim = &create("Aim");
        gun->aim = aim;
        ShooterService::of(scene()).setHitHook([this](HitInfo& hit) {
            told.push_back({hit.object->name(), hit.part, hit.multiplier, hit.totalDamage(), hit.zombie != nullptr,
                            hit.zombie && hit.zombie->isDying()});
        });
    }
    // A zombie 5 m ahead facing the player, that stays where it is.
    ZombieCharacter& target(float heading = 180) {
        Object& z = zombie({0, 0, 5}, heading);
        auto* ai = z.getComponent<ZombieCharacter>();
        ai->sightRange = 0;
        ai->idleSecondsMin = ai->idleSecondsMax = 1000;
        return *ai;
    }
    bool shootFrom(float x, float y) {
        aim->transform().setPosition({x, y, 0});
        frames(1);
        return gun->fire();
    }

    Object* shooter = nullptr;
    Weapon* gun = nullptr;
    Object* aim = nullptr;
    std::vector<Told> told;
};

struct PartCase {
    float x, y;
    BodyPart part;
    float multiplier;
    const char* note;
};
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.note; }

class PartsStruck : public Weapons, public ::testing::WithParamInterface<std::tuple<PartCase, bool>> {};

TEST_P(PartsStruck, TheHookGetsThePartAndItsMultiplier) {
    const auto [row, collidersOn] = GetParam();
    ZombieCharacter& z = target();
    // On foot the game switches the limb colliders off; the capsule is hit then.
    z.ragdoll()->setCollidersEnabled(collidersOn);
    frames(2);
    ASSERT_TRUE(shootFrom(row.x, row.y));
    ASSERT_EQ(told.size(), 1u) << row.note;
    EXPECT_EQ(told[0].part, row.part) << row.note;
    EXPECT_FLOAT_EQ(told[0].multiplier, row.multiplier) << row.note;
    EXPECT_FLOAT_EQ(told[0].total, gun->damage * row.multiplier) << row.note;
    EXPECT_TRUE(told[0].zombie);
    EXPECT_EQ(gun->lastShot().part, row.part);
}

INSTANTIATE_TEST_SUITE_P(Weapon, PartsStruck,
                         ::testing::Combine(::testing::Values(PartCase{0, 1.70f, BodyPart::Head, 4.0f, "head"},
                                                              PartCase{0, 1.30f, BodyPart::Torso, 1.0f, "chest"},
                                                              PartCase{0, 0.95f, BodyPart::Torso, 1.0f, "hips"},
                                                              PartCase{0.22f, 1.30f, BodyPart::Arm, 0.75f, "upper arm"},
                                                              PartCase{-0.12f, 0.40f, BodyPart::Leg, 0.75f, "shin"}),
                                            ::testing::Bool()));

TEST_F(Weapons, ARoundBetweenTheLegsFliesOnToWhatIsBehind) {
    target();
    wall({-3, 0, 9}, {3, 3, 10});
    frames(2);
    ASSERT_TRUE(shootFrom(0, 0.4f));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].object, "Wall");
    EXPECT_EQ(told[0].part, BodyPart::Other);
    EXPECT_FALSE(told[0].zombie);
}

TEST_F(Weapons, TheShooterNeverHitsItself) {
    // Aimed from inside the player's own capsule with nothing ahead: no hit at all.
    frames(1);
    aim->transform().setPosition({0, 1.0f, -0.2f});
    frames(1);
    ASSERT_TRUE(gun->fire());
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(gun->lastShot().hit);
}

// The flash shows at the model's muzzle when the weapon names one, else 0.6 m ahead of it.
TEST_F(Weapons, TheFlashShowsAtTheMuzzle) {
    auto& fx = runtime.services().emplace<ParticleSystem>();
    frames(1);
    const Vec3 ahead = gun->object().transform().position() + gun->object().transform().forward() * 0.6f;
    ASSERT_TRUE(gun->fire());
    ASSERT_EQ(fx.count("muzzle-flash"), 2u);
    for (const ParticleSprite& s : fx.sprites()) EXPECT_LT(length(s.position - ahead), 1e-4f);

    fx.clear();
    Object& tip = create("Muzzle");
    tip.transform().setPosition({0.2f, 1.5f, 0.95f});
    gun->muzzle = &tip;
    frames(10);  // past the rate of fire
    ASSERT_TRUE(gun->fire());
    ASSERT_EQ(fx.count("muzzle-flash"), 2u);
    for (const ParticleSprite& s : fx.sprites()) EXPECT_LT(length(s.position - Vec3{0.2f, 1.5f, 0.95f}), 1e-4f);
}

TEST_F(Weapons, TheGamesSharedHealthHookKillsIntoTheDyingState) {
    // As the game does it: one health for all zombies, lowered by each hit; a kill at 0.
    float sharedHp = 100;
    int kills = 0;
    ShooterService::of(scene()).setHitHook([&](HitInfo& hit) {
        if (!hit.zombie || hit.zombie->isDying()) return;
        sharedHp -= hit.totalDamage();
        if (sharedHp <= 0) {
            ++kills;
            hit.zombie->die();
        }
    });
    ZombieCharacter& z = target();
    frames(2);
    shootFrom(0, 1.3f);  // chest: 25
    EXPECT_FLOAT_EQ(sharedHp, 75);
    EXPECT_FALSE(z.isDying());
    run(0.2);
    shootFrom(0, 1.7f);  // head: 100
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(z.isDying());
    EXPECT_FALSE(z.controller()->enabled());
    EXPECT_FALSE(z.agent()->enabled());
    EXPECT_TRUE(z.ragdoll()->isReleased());
    // Hits on the fallen body still reach the hook, and it is not counted again.
    run(2.0);
    int hitsOnTheFallen = 0;
    ShooterService::of(scene()).setHitHook([&](HitInfo& hit) {
        if (hit.zombie && hit.zombie->isDying()) ++hitsOnTheFallen;
    });
    const Vec3 hips = z.ragdoll()->limb(Limb::Hips)->transform().position();
    aim->transform().setPosition(hips + Vec3{0, 2, 0});
    aim->transform().setEulerAngles({90, 0, 0});  // straight down
    frames(1);
    ASSERT_TRUE(gun->fire());
    EXPECT_EQ(hitsOnTheFallen, 1);
    EXPECT_EQ(gun->lastShot().part, BodyPart::Torso);
    EXPECT_EQ(kills, 1);
}

TEST_F(Weapons, WithoutAHookAHitLowersTheZombiesOwnHealth) {
    ShooterService::of(scene()).setHitHook({});
    ZombieCharacter& z = target();
    frames(2);
    for (int i = 0; i < 3; ++i) {
        shootFrom(0, 1.3f);
        run(0.2);
    }
    EXPECT_FLOAT_EQ(z.health, 25);
    EXPECT_FALSE(z.isDying());
    shootFrom(0, 1.3f);
    EXPECT_TRUE(z.isDying());
}

TEST_F(Weapons, MagazineReserveReloadAndRate) {
    gun->magazineSize = 5;
    gun->magazine = 5;
    gun->reserve = 7;
    gun->fireRate = 10;
    gun->reloadTime = 1.0f;
    gun->addRounds(160);
    EXPECT_EQ(gun->reserve, 167);
    gun->addRounds(-5);  // refused
    gun->addRounds(0);
    EXPECT_EQ(gun->reserve, 167);

    // Held for half a second at 10 rounds a second, polled every frame: 5 rounds.
    int fired = 0;
    for (int i = 0; i < 25; ++i) {
        frames(1);
        fired += gun->fire();
    }
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(gun->magazine, 0);
    // Empty: the trigger starts a reload instead of a round.
    frames(5);
    EXPECT_FALSE(gun->fire());
    EXPECT_TRUE(gun->reloading());
    run(0.9);
    EXPECT_EQ(gun->magazine, 0);
    run(0.2);
    EXPECT_FALSE(gun->reloading());
    EXPECT_EQ(gun->magazine, 5);
    EXPECT_EQ(gun->reserve, 162);
    // A reload takes only what is left.
    gun->reserve = 2;
    gun->magazine = 1;
    gun->reload();
    run(1.1);
    EXPECT_EQ(gun->magazine, 3);
    EXPECT_EQ(gun->reserve, 0);
}

}  // namespace
}  // namespace shooter_test
