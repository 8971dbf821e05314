// A running scene with a flat ground and a preferences store, where cars are built the way
// scene data builds them: a Rigidbody, a box collider for the body, a CarController.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/PrefsStore.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

namespace vehicle_test {

class VehicleFixture : public testing_support::SceneFixture {
public:
    VehicleFixture() {
        runtime.services().add(std::make_unique<engine::PrefsService>(engine::PrefsStore::open(":memory:").store));
    }

    engine::PrefsStore& prefs() { return runtime.service<engine::PrefsService>()->store(); }

    // A road whose top is at y = 0: `width` by `length` metres centred on the origin, made
    // of 200 m tiles (Bullet's ray tests miss on a single box kilometres across), tilted
    // about X by `slopeDegrees` (positive: the road falls away towards +Z).
    engine::Object& ground(float width = 400.0f, float length = 400.0f, float slopeDegrees = 0.0f) {
        engine::Object& g = create("Ground");
        g.transform().setRotation(engine::Quat::angleAxis(slopeDegrees, engine::Vec3::right()));
        const float tile = 200.0f;
        int across = std::max(1, static_cast<int>(std::ceil(width / tile)));
        int along = std::max(1, static_cast<int>(std::ceil(length / tile)));
        for (int i = 0; i < across; ++i)
            for (int k = 0; k < along; ++k) {
                engine::Object& t = create("Tile", &g);
                t.transform().setLocalPosition(
                    {(i - (across - 1) * 0.5f) * tile, -0.5f, (k - (along - 1) * 0.5f) * tile});
                t.addComponent<engine::BoxCollider>().setSize({tile, 1, tile});
            }
        return g;
    }

    // A 1400 kg car standing at `at` (its wheels just above y = at.y - 0.5), heading +Z, or
    // `headingDegrees` about +Y.
    kits::vehicle::CarController& car(const char* name, engine::Vec3 at = {0, 0.6f, 0}, float headingDegrees = 0,
                                      engine::Quat tilt = {}) {
        engine::Object& o = create(name);
        o.transform().setPositionAndRotation(at, tilt * engine::Quat::angleAxis(headingDegrees, engine::Vec3::up()));
        o.addComponent<engine::Rigidbody>().setMass(1400);
        auto& body = o.addComponent<engine::BoxCollider>();
        body.setSize({1.8f, 0.7f, 4.2f});
        body.setCenter({0, 0.3f, 0});
        return o.addComponent<kits::vehicle::CarController>();
    }
};

}  // namespace vehicle_test
