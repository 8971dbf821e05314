// Zombie costs: 125 zombie AIs updated for one frame (target <= 0.5 ms), the same with their
// animators, and a whole frame of the scene (AI, animators, crowd, physics) for context.
//
// The scene: 120 x 120 m of ground with 16 buildings, a navmesh, the walking player in the
// middle and 125 zombies on a grid around it, so some chase and attack, some wander and
// some idle out of sight. It runs for 6 s before measuring, to mix the states.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/SceneNavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "kits/shooter/PlayerHealth.h"
#include "kits/shooter/ShooterPlayer.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/ZombieCharacter.h"

namespace {

using namespace engine;
using namespace kits::shooter;

constexpr int kZombies = 125;
constexpr float kFrame = 1.0f / 60.0f;

struct ZombieTown {
    Runtime runtime;
    std::vector<ZombieCharacter*> zombies;
    std::vector<Animator*> animators;

    ZombieTown() {
        runtime.setScene(std::make_unique<Scene>("zombies", 0));
        Scene& scene = *runtime.scene();
        NavGeometry geometry;
        const float half = 60;
        Object& floor = scene.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({2 * half, 1, 2 * half});
        geometry.addQuad(-half, -half, half, half, 0, true);
        // 4 x 4 buildings of 10 x 10 m on a 28 m grid, leaving streets between them.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const Vec3 min{-47 + i * 28.0f, 0, -47 + j * 28.0f}, max = min + Vec3{10, 8, 10};
                Object& b = scene.createObject("Building");
                b.transform().setPosition((min + max) * 0.5f);
                b.addComponent<BoxCollider>().setSize(max - min);
                geometry.addBox({min.x, min.y, min.z}, {max.x, max.y, max.z});
            }
        buildSceneNavMesh(scene, geometry);

        Object& player = scene.createObject("Player");
        player.setTag("Player1");
        auto& pc = player.addComponent<CharacterController>();
        pc.setRadius(0.35f);
        pc.setHeight(1.8f);
        pc.setCenter({0, 0.9f, 0});
        player.addComponent<PlayerHealth>();
        player.addComponent<ShooterPlayer>();
        scene.createObject("Gun", &player).addComponent<Weapon>();

        // 125 on a 13 x 13 grid of 8.5 m steps over the whole ground, skipping the buildings.
        for (int i = 0; i < 169 && static_cast<int>(zombies.size()) < kZombies; ++i) {
            const Vec3 at{-51 + (i % 13) * 8.5f, 0, -51 + (i / 13) * 8.5f};
            bool inside = false;
            for (int bi = 0; bi < 4 && !inside; ++bi)
                for (int bj = 0; bj < 4 && !inside; ++bj) {
                    const float x0 = -48 + bi * 28.0f, z0 = -48 + bj * 28.0f;
                    inside = at.x > x0 && at.x < x0 + 12 && at.z > z0 && at.z < z0 + 12;
                }
            if (inside || length(at) < 6) continue;
            Object& z = scene.createObject("Zombie");
            z.transform().setPosition(at);
            auto& cc = z.addComponent<CharacterController>();
            cc.setRadius(0.3f);
            cc.setHeight(1.8f);
            cc.setCenter({0, 0.9f, 0});
            buildHumanoid(z);
            z.addComponent<NavAgent>().setRadius(0.35f);
            animators.push_back(&z.addComponent<Animator>());
            z.addComponent<Ragdoll>();
            zombies.push_back(&z.addComponent<ZombieCharacter>());
            zombies.back()->targetTag = "Player1";
        }
        for (int i = 0; i < 360; ++i) runtime.frame(kFrame);
    }
};

ZombieTown& town() {
    static ZombieTown t;
    return t;
}

void countStates(benchmark::State& state, const ZombieTown& t) {
    int chase = 0, attack = 0, wander = 0, idle = 0;
    for (const ZombieCharacter* z : t.zombies) switch (z->state()) {
            case ZombieState::Chase:
                ++chase;
                break;
            case ZombieState::Attack:
                ++attack;
                break;
            case ZombieState::Wander:
                ++wander;
                break;
            case ZombieState::Idle:
                ++idle;
                break;
            case ZombieState::Dying:
                break;
        }
    state.counters["zombies"] = static_cast<double>(t.zombies.size());
    state.counters["chase"] = chase;
    state.counters["attack"] = attack;
    state.counters["wander"] = wander;
    state.counters["idle"] = idle;
}

// The zombies' own per-frame work: states, sight checks (ray casts), routes asked of the
// crowd, and the capsule kept with the agent.
void BM_ZombieAI125(benchmark::State& state) {
    ZombieTown& t = town();
    for (auto _ : state) {
        for (ZombieCharacter* z : t.zombies) z->update();
        for (ZombieCharacter* z : t.zombies) z->lateUpdate();
    }
    countStates(state, t);
}
BENCHMARK(BM_ZombieAI125)->Unit(benchmark::kMicrosecond);

void BM_ZombieAIAndAnimators125(benchmark::State& state) {
    ZombieTown& t = town();
    for (auto _ : state) {
        for (ZombieCharacter* z : t.zombies) z->update();
        for (Animator* a : t.animators) a->update();
        for (ZombieCharacter* z : t.zombies) z->lateUpdate();
    }
    countStates(state, t);
}
BENCHMARK(BM_ZombieAIAndAnimators125)->Unit(benchmark::kMicrosecond);

// A whole 60 Hz frame of the scene: AI, animators, the crowd and the physics steps with
// 125 capsules and 1375 kinematic limb bodies.
void BM_ZombieSceneFrame125(benchmark::State& state) {
    ZombieTown& t = town();
    for (auto _ : state) t.runtime.frame(kFrame);
    countStates(state, t);
}
BENCHMARK(BM_ZombieSceneFrame125)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
