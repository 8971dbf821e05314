// A running scene for the zombie hunt's behaviours: a store, a floor, the player's car and
// humanoid zombies built the way the hunt's templates build them (character controller,
// agent, animator, ragdoll, the game's Zombie, zombieSpawn and its ragdoll lists), each
// optionally under a holder with ZombieOnOff. Stepped at the physics step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/SceneNavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/SharedState.h"
#include "game/zombies/TrigZombieDeath.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieLimb.h"
#include "game/zombies/ZombieOnOff.h"
#include "game/zombies/zombieSpawn.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/Weapon.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

namespace hunt_test {

using namespace engine;

class HuntScene : public testing_support::SceneFixture {
public:
    // A later hunt in the same program run keeps the class-level state.
    struct LaterHunt {};

    // `half`: the floor spans [-half, half] on X and Z, its top at y = 0. Class-level state
    // lives as long as the test program, so each fixture starts a fresh program run.
    explicit HuntScene(float half = 60) : HuntScene(LaterHunt{}, half) {
        game::shared::ZombieCOUNT = 0;
        game::shared::hp = 100.0f;
        game::shared::moneyy = 0;
    }
    HuntScene(LaterHunt, float half = 60) : SceneFixture(0.02f) {
        usePrefs();
        Object& floor = create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({2 * half, 1, 2 * half});
        geometry_.addQuad(-half, -half, half, half, 0, true);
    }

    void buildNavMesh() {
        NavMeshResult r = buildSceneNavMesh(scene(), geometry_);
        ASSERT_TRUE(r.ok()) << r.error;
    }

    // A 1400 kg player car tagged "Player" heading +Z, its body low over the floor.
    kits::vehicle::CarController& car(Vec3 at) {
        Object& o = create("Car");
        o.setTag("Player");
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().setMass(1400);
        auto& body = o.addComponent<BoxCollider>();
        body.setSize({1.8f, 0.9f, 4.2f});
        body.setCenter({0, 0.35f, 0});
        auto& c = o.addComponent<kits::vehicle::CarController>();
        c.setPlayerCar(true);
        return c;
    }

    // A player car with no body: it stays exactly where it is put and reads 0 km/h.
    kits::vehicle::CarController& parkedCar(Vec3 at) {
        Object& o = create("Car");
        o.setTag("Player");
        o.transform().setPosition(at);
        auto& c = o.addComponent<kits::vehicle::CarController>();
        c.setPlayerCar(true);
        return c;
    }

    // The walking player tagged "Player1", a weapon on a child object facing +Z.
    Object& walker(Vec3 at) {
        Object& p = create("Walker");
        p.setTag("Player1");
        p.transform().setPosition(at);
        auto& cc = p.addComponent<CharacterController>();
        cc.setRadius(0.35f);
        cc.setHeight(1.8f);
        cc.setCenter({0, 0.9f, 0});
        p.addComponent<kits::shooter::PlayerHealth>();
        p.addComponent<kits::shooter::ShooterPlayer>();
        create("Gun", &p).addComponent<kits::shooter::Weapon>();
        return p;
    }

    // A hunt zombie with its feet at `at` (the game's Zombie, zombieSpawn with the ragdoll's
    // bodies and colliders, torso boxes and limb capsules, ZombieLimb on each limb), under
    // `parent` if given.
    Object& zombie(Vec3 at, Object* parent = nullptr) {
        Object& z = create("Zombie", parent);
        z.transform().setPosition(at);
        auto& cc = z.addComponent<CharacterController>();
        cc.setRadius(0.3f);
        cc.setHeight(1.8f);
        cc.setCenter({0, 0.9f, 0});
        LimbObjects limbs = buildHumanoid(z, {.torsoBoxes = true});
        z.addComponent<NavAgent>().setRadius(0.35f);
        z.addComponent<Animator>();
        z.addComponent<Ragdoll>();
        // Stands where it is put until it sees the walking player.
        auto& ai = z.addComponent<game::Zombie>();
        ai.idleSecondsMin = ai.idleSecondsMax = 1000;
        auto& spawn = z.addComponent<game::zombieSpawn>();
        for (Object* limb : limbs) {
            if (!limb) continue;
            if (auto* rb = limb->getComponent<Rigidbody>()) spawn.Allrigid.push_back(rb);
            if (auto* box = limb->getComponent<BoxCollider>()) spawn.allbox.push_back(box);
            if (auto* capsule = limb->getComponent<CapsuleCollider>()) spawn.allcps.push_back(capsule);
            limb->addComponent<game::ZombieLimb>();
        }
        return z;
    }

    // A holder at `at` with ZombieOnOff watching `player`, a zombie beneath it at the same place.
    game::ZombieOnOff& holder(Vec3 at, Object* player) {
        Object& h = create("Holder");
        h.transform().setPosition(at);
        auto& onOff = h.addComponent<game::ZombieOnOff>();
        onOff.Player = player;
        onOff.zombieobj = &zombie(at, &h);
        return onOff;
    }

    // Gives the car `kmh` along its heading now, as exactly as its speed reading allows: the
    // smallest velocity that reads `kmh` or more.
    static void setSpeed(kits::vehicle::CarController& car, float kmh) {
        auto* body = car.object().getComponent<Rigidbody>();
        const Vec3 forward = car.object().transform().forward();
        float v = kmh / 3.6f;
        body->setVelocity(forward * v);
        while (car.speedKmh() < kmh) {
            v = std::nextafter(v, 1e9f);
            body->setVelocity(forward * v);
        }
        while (true) {
            const float lower = std::nextafter(v, 0.0f);
            body->setVelocity(forward * lower);
            if (car.speedKmh() < kmh) break;
            v = lower;
        }
        body->setVelocity(forward * v);
    }

    static CharacterController& controllerOf(Object& z) { return *z.getComponent<CharacterController>(); }
    static bool isDown(Object& z) { return !controllerOf(z).enabled(); }

private:
    NavGeometry geometry_;
};

}  // namespace hunt_test
