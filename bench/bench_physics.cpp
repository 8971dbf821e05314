// One fixed physics step (0.02 s) of a busy city: static meshes for the ground and 100
// buildings, 8 raycast-wheeled cars driving, and 125 characters whose 11 limb bodies are
// animated kinematically; then the same with 20 of those ragdolls released to physics.
// Also the 125 characters' controller moves for one step, which the frame adds on top.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"

using namespace engine;

namespace {

// Every count of steps below converts through this value: the 50 settling steps in City's
// constructor are 1 s, the 100 steps between ragdoll releases 2 s.
constexpr float kStep = 0.02f;

// Builds a flat square at y = 0 from (cells + 1)² shared vertices, with z running fastest. Vertex
// (i, j) therefore sits at index i * (cells + 1) + j, and the index loop relies on that order.
std::shared_ptr<const TriangleMesh> gridMesh(float x0, float z0, float size, int cells) {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    float cell = size / cells;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) vertices.push_back({x0 + i * cell, 0, z0 + j * cell});
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // a and b are neighbours along z, c and d the same pair one row further along x. With
            // 10 cells, i = 1 and j = 0 give a = 11, b = 12, c = 22, d = 23. Both triangles wind
            // so that their right-hand normal points up.
            uint32_t a = i * (cells + 1) + j, b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    return TriangleMesh::create(std::move(vertices), std::move(indices)).mesh;
}

std::shared_ptr<const TriangleMesh> boxMesh(Vec3 lo, Vec3 hi) {
    std::vector<Vec3> v;
    // The bits of i pick the corner: 1 for x, 2 for y, 4 for z. Corner 5 is thus high x, low y,
    // high z.
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    // Six indices a face, in the order low z, high z, low y, high y, low x, high x. They depend on
    // the corner numbering above.
    std::vector<uint32_t> idx = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return TriangleMesh::create(std::move(v), std::move(idx)).mesh;
}

// One limb of the standing pose: capsule radius and full height, centre, lying sideways.
struct Limb {
    float radius, height;
    Vec3 centre;
    bool sideways;
};
// Pelvis, spine, head, legs (upper, lower) left and right, arms (upper, lower) left and right.
const Limb kLimbs[11] = {
    {0.15f, 0.50f, {0, 1.00f, 0}, false},      {0.15f, 0.58f, {0, 1.25f, 0}, false},
    {0.10f, 0.25f, {0, 1.62f, 0}, false},      {0.07f, 0.59f, {-0.18f, 0.65f, 0}, false},
    {0.05f, 0.47f, {-0.18f, 0.22f, 0}, false}, {0.07f, 0.59f, {0.18f, 0.65f, 0}, false},
    {0.05f, 0.47f, {0.18f, 0.22f, 0}, false},  {0.05f, 0.43f, {-0.38f, 1.42f, 0}, true},
    {0.04f, 0.33f, {-0.72f, 1.42f, 0}, true},  {0.05f, 0.43f, {0.38f, 1.42f, 0}, true},
    {0.04f, 0.33f, {0.72f, 1.42f, 0}, true},
};
// A quarter turn about Z, which lays a capsule's upright axis along X for the arms.
const Quat kSideways{0, 0, 0.7071068f, 0.7071068f};

// Members are destroyed in reverse order, so the joints go before the limbs they connect; keep
// joints declared after limbs.
struct Character {
    std::unique_ptr<CharacterMotor> motor;
    std::vector<std::unique_ptr<PhysicsBody>> limbs;
    std::vector<std::unique_ptr<PhysicsJoint>> joints;
    // The point on the ground that the limb poses are measured from. It stays fixed:
    // moveCharacters() paces only the motor, while the limbs swing in place around it.
    Vec3 base;
    float phase;
    bool released = false;
};

class City {
public:
    City() {
        // Ground: 400 x 400 m in 64 tiles of 50 m, 10 x 10 cells each.
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 8; ++k) addStatic(gridMesh(-200 + i * 50.0f, -200 + k * 50.0f, 50, 10));
        // 100 buildings on blocks 40 m apart, leaving 20 m roads.
        for (int i = 0; i < 10; ++i)
            for (int k = 0; k < 10; ++k) {
                // Heights vary from 10 to 39 m without randomness, so every run gets the same
                // city: i = 3, k = 4 gives 10 + 33 % 30 = 13.
                float x = -190 + i * 40.0f, z = -190 + k * 40.0f, h = 10 + (i * 7 + k * 3) % 30;
                addStatic(boxMesh({x, 0, z}, {x + 20, h, z + 20}));
            }
        // Cars drive along the roads; characters walk 5 m beside them, on the pavements.
        for (int c = 0; c < 8; ++c) addCar({-170.0f + (c % 4) * 80.0f, 1.0f, -162.0f + (c / 4) * 40.0f});
        for (int n = 0; n < 125; ++n) addCharacter({-165.0f + (n % 25) * 13.0f, 0, -155.0f + (n / 25) * 40.0f}, n);
        // Let the cars settle and get going.
        for (int i = 0; i < 50; ++i) step();
    }

    // Forces, teleports and limb targets are set before the world steps, so that this step acts on
    // them. Wheel transforms follow it, because they depend on where the chassis ended up.
    void step() {
        time_ += kStep;
        for (auto& car : cars_) {
            // Wheels 2 and 3 are the rear pair, since addCar() adds the two at z = 1.4 first. Each
            // gets 1500 until the car reaches 50 km/h, then none, which holds the speed near that
            // figure.
            btRaycastVehicle& v = car->bullet();
            for (int w = 2; w < 4; ++w) v.applyEngineForce(car->forwardSpeedKmh() < 50 ? 1500.0f : 0.0f, w);
            // Round the loop: back to the start of the road at its end.
            PhysicsBody& body = *car->chassis();
            // A car at x = 180.5 reappears at -179.5, still on the ground, which spans -200 to
            // 200.
            if (body.position().x > 180) body.teleport(body.position() - Vec3{360, 0, 0}, body.rotation());
        }
        for (Character& ch : characters_)
            if (!ch.released) animate(ch);
        world_.step(kStep);
        world_.takeContactEvents();
        for (auto& car : cars_) car->updateWheelTransforms();
    }

    void moveCharacters() {
        moves_ += 1;
        for (Character& ch : characters_) {
            // Pacing up and down the pavement.
            float dir = (moves_ / 200) % 2 == 0 ? 1.0f : -1.0f;
            // The direction flips every 200 moves, or 4 s of kStep. The sine adds a sideways
            // drift, and phase keeps the characters out of unison.
            ch.motor->move({1.5f * dir, 0, 0.3f * std::sin(ch.phase + moves_ * 0.01f)}, kStep);
        }
    }

    // Releases (or, when already released, stands up and releases again) the first `count`.
    void releaseRagdolls(int count) {
        // The index is unchecked, so count must not exceed the 125 characters.
        for (int n = 0; n < count; ++n) {
            Character& ch = characters_[n];
            for (int l = 0; l < 11; ++l) {
                // Limbs are held kinematic while being put back into the pose their joints were
                // built in, then handed to physics. The velocity comes last so that it is given to
                // the released limb.
                ch.limbs[l]->setKinematic(true);
                ch.limbs[l]->teleport(ch.base + kLimbs[l].centre, kLimbs[l].sideways ? kSideways : Quat{});
                ch.limbs[l]->setKinematic(false);
                ch.limbs[l]->setLinearDrag(0.02f);
                // The z part is 0, 0.5 or 1 depending on the limb, so neighbouring limbs pull
                // against each other and the body tumbles instead of flying as one piece.
                ch.limbs[l]->setLinearVelocity({3.0f, 1.0f, 0.5f * (l % 3)});
            }
            // Never reset, so step() stops animating this character; animate() would otherwise
            // keep steering limbs that physics now owns.
            ch.released = true;
        }
    }

private:
    void addStatic(std::shared_ptr<const TriangleMesh> mesh) {
        BodyDesc desc;
        desc.shape = MeshShape{std::move(mesh)};
        desc.motion = BodyMotion::Static;
        statics_.push_back(world_.createBody(desc).body);
    }

    void addCar(Vec3 at) {
        BodyDesc desc;
        // The cabin's centre is 0.55 up because half the body's height and half its own, 0.3 +
        // 0.25, set it exactly on top.
        desc.shape = CompoundShape{{CompoundChild{BoxShape{{1.8f, 0.6f, 4.2f}}, {0, 0, 0}, {}, nullptr},
                                    CompoundChild{BoxShape{{1.6f, 0.5f, 2.0f}}, {0, 0.55f, -0.3f}, {}, nullptr}}};
        desc.mass = 1200;
        desc.position = at;
        desc.rotation = Quat{0, 0.7071068f, 0, 0.7071068f};  // facing +X, along the road
        auto chassis = world_.createBody(desc).body;
        auto car = world_.createRaycastVehicle(*chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionDamping = 4.4f;
        tuning.m_suspensionCompression = 2.3f;
        tuning.m_frictionSlip = 2;
        tuning.m_maxSuspensionForce = 20000;
        // The order fixes the wheel indices that step() drives: front pair 0 and 1, rear pair 2
        // and 3. With a rest length of 0.4 and a radius of 0.35, a wheel reaches 0.2 + 0.4 + 0.35
        // = 0.95 m below the chassis origin.
        for (float z : {1.4f, -1.4f})
            for (float x : {-0.8f, 0.8f})
                car->bullet().addWheel(btVector3(x, -0.2f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.4f, 0.35f,
                                       tuning, z > 0);
        // Moving the pointer leaves the body itself in place, so the vehicle's reference to it
        // stays good.
        chassisBodies_.push_back(std::move(chassis));
        cars_.push_back(std::move(car));
    }

    void addCharacter(Vec3 base, int n) {
        Character ch;
        ch.base = base;
        ch.phase = n * 0.7f;
        uint32_t owner = static_cast<uint32_t>(n + 1);
        CharacterDesc cd;
        cd.radius = 0.35f;
        cd.height = 1.8f;
        // Half of the 1.8 m height plus 1 cm, so the capsule starts just clear of the ground.
        cd.position = base + Vec3{0, 0.91f, 0};
        cd.owner = owner;
        ch.motor = world_.createCharacter(cd);
        for (const Limb& limb : kLimbs) {
            BodyDesc desc;
            desc.shape = CapsuleShape{limb.radius, limb.height};
            desc.motion = BodyMotion::Kinematic;
            // 70 kg shared equally, about 6.4 kg a limb; it matters once a limb is released from
            // kinematic motion.
            desc.mass = 70.0f / 11;
            desc.position = base + limb.centre;
            desc.rotation = limb.sideways ? kSideways : Quat{};
            desc.linearDrag = 0.05f;
            desc.angularDrag = 0.85f;
            desc.continuous = true;
            desc.owner = owner;
            ch.limbs.push_back(world_.createBody(desc).body);
        }
        auto hinge = [&](int a, int b, Vec3 pivot, Vec3 axis, float lo, float hi) {
            ch.joints.push_back(world_.createHingeJoint(*ch.limbs[a], *ch.limbs[b], {base + pivot, axis, lo, hi}));
        };
        auto cone = [&](int a, int b, Vec3 pivot, Vec3 axis, float s1, float s2, float tw) {
            ch.joints.push_back(
                world_.createConeTwistJoint(*ch.limbs[a], *ch.limbs[b], {base + pivot, axis, s1, s2, tw}));
        };
        // Ten joints tie the eleven limbs into one tree, numbered as in kLimbs. Pivots lie where
        // two limbs overlap: the knee at 0.43 is between the upper leg's lower end, 0.355, and the
        // lower leg's top, 0.455.
        hinge(0, 1, {0, 1.12f, 0}, {1, 0, 0}, -45, 90);
        cone(1, 2, {0, 1.52f, 0}, {0, 1, 0}, 45, 45, 90);
        cone(0, 3, {-0.18f, 0.92f, 0}, {0, -1, 0}, 45, 45, 0);
        hinge(3, 4, {-0.18f, 0.43f, 0}, {1, 0, 0}, 0, 90);
        cone(0, 5, {0.18f, 0.92f, 0}, {0, -1, 0}, 45, 45, 0);
        hinge(5, 6, {0.18f, 0.43f, 0}, {1, 0, 0}, 0, 90);
        cone(1, 7, {-0.2f, 1.42f, 0}, {-1, 0, 0}, 90, 90, 0);
        hinge(7, 8, {-0.57f, 1.42f, 0}, {0, 0, 1}, -90, 0);
        cone(1, 9, {0.2f, 1.42f, 0}, {1, 0, 0}, 90, 90, 0);
        hinge(9, 10, {0.57f, 1.42f, 0}, {0, 0, 1}, -90, 0);
        characters_.push_back(std::move(ch));
    }

    // A walk cycle: the body bobs and the limbs swing.
    void animate(Character& ch) {
        // One stride takes 2π / 6, about 1.05 s, and the body bobs twice in it. Poses are computed
        // from base each time, so no error builds up.
        float t = time_ * 6.0f + ch.phase;
        Vec3 bob{0, 0.03f * std::sin(2 * t), 0};
        for (int l = 0; l < 11; ++l) {
            float swing = (l >= 3 ? 0.1f : 0.0f) * std::sin(t + l);
            Vec3 at = ch.base + kLimbs[l].centre + bob + Vec3{0, 0, swing};
            ch.limbs[l]->moveKinematic(at, kLimbs[l].sideways ? kSideways : Quat{});
        }
    }

    // Declared first and so destroyed last, after everything created from it. Likewise cars_
    // follows chassisBodies_, so vehicles go before their chassis.
    PhysicsWorld world_;
    float time_ = 0;
    int moves_ = 0;
    std::vector<std::unique_ptr<PhysicsBody>> statics_;
    std::vector<std::unique_ptr<PhysicsBody>> chassisBodies_;
    std::vector<std::unique_ptr<RaycastVehicle>> cars_;
    std::vector<Character> characters_;
};

void BM_FixedStepCity(benchmark::State& state) {
    // Building and settling the city happens before the loop and is not timed.
    City city;
    for (auto _ : state) city.step();
}
BENCHMARK(BM_FixedStepCity)->Unit(benchmark::kMillisecond);

void BM_FixedStepCityWith20Ragdolls(benchmark::State& state) {
    City city;
    int steps = 0;
    for (auto _ : state) {
        // Stand them up and drop them again every 2 s, so they are measured falling and
        // tumbling rather than asleep on the ground.
        if (steps++ % 100 == 0) city.releaseRagdolls(20);
        city.step();
    }
}
BENCHMARK(BM_FixedStepCityWith20Ragdolls)->Unit(benchmark::kMillisecond);

void BM_CharacterMoves125(benchmark::State& state) {
    City city;
    for (auto _ : state) {
        city.moveCharacters();
        // Makes the compiler treat the moves' writes to memory as used, so it cannot drop them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CharacterMoves125)->Unit(benchmark::kMillisecond);

// The component layer on top: 125 characters of 11 kinematic limb objects (Rigidbody and
// CapsuleCollider each) under a moving parent, animated through their transforms; one
// PhysicsSystem step, transform sync and write-back included.
void BM_FixedStepComponents125(benchmark::State& state) {
    Runtime runtime;
    runtime.setScene(std::make_unique<Scene>("bench", 0));
    Scene& scene = *runtime.scene();
    Object& floor = scene.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, so its top is at y = 0.
    floor.addComponent<BoxCollider>().setSize({400, 1, 400});
    std::vector<Object*> characters;
    std::vector<Object*> limbs;
    for (int n = 0; n < 125; ++n) {
        Object& ch = scene.createObject("Zombie");
        ch.transform().setPosition({-165.0f + (n % 25) * 13.0f, 0, -155.0f + (n / 25) * 40.0f});
        characters.push_back(&ch);
        for (const Limb& limb : kLimbs) {
            Object& o = scene.createObject("Limb", &ch);
            o.transform().setLocalPosition(limb.centre);
            auto& capsule = o.addComponent<CapsuleCollider>();
            capsule.setRadius(limb.radius);
            capsule.setHeight(limb.height);
            // The capsule itself is laid along X, so the limb object needs no rotation, unlike the
            // kSideways bodies in City.
            if (limb.sideways) capsule.setDirection(0);
            o.addComponent<Rigidbody>().setIsKinematic(true);
            limbs.push_back(&o);
        }
    }
    PhysicsSystem& physics = PhysicsSystem::of(scene);
    float t = 0;
    for (auto _ : state) {
        t += kStep;
        for (size_t n = 0; n < characters.size(); ++n)
            characters[n]->transform().setPosition(characters[n]->transform().position() +
                                                   Vec3{0.01f * std::sin(t + n), 0, 0.01f});
        for (size_t i = 0; i < limbs.size(); ++i) {
            // Limbs were added eleven per character in kLimbs order, so the remainder recovers the
            // limb: i = 25 is limb 3 of the third character.
            const Limb& limb = kLimbs[i % 11];
            limbs[i]->transform().setLocalPosition(limb.centre + Vec3{0, 0, 0.1f * std::sin(6 * t + i)});
        }
        // Called directly, without runtime.frame(), so the rest of the frame loop stays out of the
        // figure; the transform writes above are timed with it.
        physics.fixedStep(kStep);
    }
}
BENCHMARK(BM_FixedStepComponents125)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main(), which must be global.
BENCHMARK_MAIN();
