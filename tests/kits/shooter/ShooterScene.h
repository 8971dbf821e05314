// A running scene for the shooter kit: a floor, static walls (each both a collider and, once
// buildNavMesh is called, an obstacle of the navmesh), the walking player tagged "Player1"
// and humanoid zombies, stepped by the real frame loop at the physics step.
#pragma once

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/SceneNavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/ZombieCharacter.h"
#include "tests/support/SceneFixture.h"

namespace shooter_test {

using namespace engine;
using namespace kits::shooter;

class ShooterScene : public testing_support::SceneFixture {
public:
    // `half`: the floor spans [-half, half] on X and Z, top at y = 0.
    explicit ShooterScene(float half = 20) : SceneFixture(0.02f), half_(half) {
        Object& floor = create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({2 * half, 1, 2 * half});
        geometry_.addQuad(-half, -half, half, half, 0, true);
    }

    // A static box from `min` to `max` (world, metres).
    Object& wall(Vec3 min, Vec3 max) {
        Object& o = create("Wall");
        o.transform().setPosition((min + max) * 0.5f);
        o.addComponent<BoxCollider>().setSize(max - min);
        geometry_.addBox({min.x, min.y, min.z}, {max.x, max.y, max.z});
        return o;
    }

    void buildNavMesh() {
        NavMeshResult r = buildSceneNavMesh(scene(), geometry_);
        ASSERT_TRUE(r.ok()) << r.error;
    }

    // The walking player with its origin at its feet, facing +Z, a weapon on a child object.
    Object& player(Vec3 at) {
        Object& p = create("Player");
        p.setTag("Player1");
        p.transform().setPosition(at);
        auto& cc = p.addComponent<CharacterController>();
        cc.setRadius(0.35f);
        cc.setHeight(1.8f);
        cc.setCenter({0, 0.9f, 0});
        p.addComponent<PlayerHealth>().respawnTag = "Player";
        p.addComponent<ShooterPlayer>();
        Object& gun = create("Gun", &p);
        gun.addComponent<Weapon>();
        return p;
    }

    // A zombie with its origin at its feet, facing `heading` degrees about +Y.
    Object& zombie(Vec3 at, float heading = 0) {
        Object& z = create("Zombie");
        z.transform().setPosition(at);
        z.transform().setEulerAngles({0, heading, 0});
        auto& cc = z.addComponent<CharacterController>();
        cc.setRadius(0.3f);
        cc.setHeight(1.8f);
        cc.setCenter({0, 0.9f, 0});
        buildHumanoid(z);
        z.addComponent<NavAgent>().setRadius(0.35f);
        z.addComponent<Animator>();
        z.addComponent<Ragdoll>();
        z.addComponent<ZombieCharacter>().targetTag = "Player1";
        return z;
    }

private:
    float half_;
    NavGeometry geometry_;
};

}  // namespace shooter_test
