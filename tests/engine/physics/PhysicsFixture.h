// A physics world stepped at the fixed step, with helpers to build simple scenes and to
// collect the contact events raised along the way.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMesh.h"

namespace physics_test {

using namespace engine;

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // Steps for `seconds`, calling `each` (if given) before every step, and keeps the events.
    template <class F>
    void run(float seconds, F each) {
        int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            each();
            world.step(kStep);
            collect();
        }
    }
    void run(float seconds) {
        run(seconds, [] {});
    }
    void collect() {
        for (const ContactEvent& e : world.takeContactEvents()) events.push_back(e);
    }

    std::unique_ptr<PhysicsBody> make(const BodyDesc& desc) {
        BodyResult result = world.createBody(desc);
        EXPECT_TRUE(result.body) << result.error;
        return std::move(result.body);
    }

    std::unique_ptr<PhysicsBody> box(Vec3 position, Vec3 size, BodyMotion motion, void* user = nullptr,
                                     bool trigger = false) {
        BodyDesc desc;
        desc.shape = BoxShape{size};
        desc.motion = motion;
        desc.position = position;
        desc.user = user;
        desc.isTrigger = trigger;
        return make(desc);
    }

    // A static ground plane as a triangle mesh, `half` metres each way, top at y = 0.
    std::unique_ptr<PhysicsBody> groundMesh(float half = 50.0f, void* user = nullptr) {
        auto mesh = TriangleMesh::create({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}},
                                         {0, 2, 1, 0, 3, 2});
        EXPECT_TRUE(mesh.mesh) << mesh.error;
        BodyDesc desc;
        desc.shape = MeshShape{mesh.mesh};
        desc.motion = BodyMotion::Static;
        desc.user = user;
        return make(desc);
    }

    int count(ContactKind kind, void* user = nullptr) const {
        int n = 0;
        for (const ContactEvent& e : events)
            if (e.kind == kind && (!user || e.a.body == user || e.b.body == user)) ++n;
        return n;
    }

    PhysicsWorld world;
    std::vector<ContactEvent> events;
};

// Distinct addresses to stand for components in user pointers.
inline int tagA, tagB, tagC, tagD;

}  // namespace physics_test
