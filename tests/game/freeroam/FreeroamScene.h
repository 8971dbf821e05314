// A running scene for the free-roam behaviours: a preferences store, a flat (or sloped)
// road and player cars built the way scene data builds them.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

namespace freeroam_test {

class FreeroamScene : public testing_support::SceneFixture {
public:
    FreeroamScene() { usePrefs(); }

    // A road whose top passes through the origin, `length` metres along Z in 200 m tiles,
    // tilted about X by `slopeDegrees` (negative: it climbs towards +Z).
    engine::Object& ground(float length = 400.0f, float slopeDegrees = 0.0f) {
        engine::Object& g = create("Ground");
        g.transform().setRotation(engine::Quat::angleAxis(slopeDegrees, engine::Vec3::right()));
        const float tile = 200.0f;
        int along = std::max(1, static_cast<int>(std::ceil(length / tile)));
        for (int k = 0; k < along; ++k) {
            engine::Object& t = create("Tile", &g);
            t.transform().setLocalPosition({0, -0.5f, (k - (along - 1) * 0.5f) * tile});
            t.addComponent<engine::BoxCollider>().setSize({tile, 1, tile});
        }
        return g;
    }

    // A 1400 kg player car tagged "Player", heading +Z, with `tilt` applied.
    kits::vehicle::CarController& car(engine::Vec3 at = {0, 0.6f, 0}, engine::Quat tilt = {}) {
        engine::Object& o = create("Car");
        o.setTag("Player");
        o.transform().setPositionAndRotation(at, tilt);
        o.addComponent<engine::Rigidbody>().setMass(1400);
        auto& body = o.addComponent<engine::BoxCollider>();
        body.setSize({1.8f, 0.7f, 4.2f});
        body.setCenter({0, 0.3f, 0});
        auto& c = o.addComponent<kits::vehicle::CarController>();
        c.setPlayerCar(true);
        return c;
    }

    // A player car with no body: it stays exactly where it is put.
    kits::vehicle::CarController& parkedCar(engine::Vec3 at = {}, engine::Quat rotation = {}) {
        engine::Object& o = create("Car");
        o.setTag("Player");
        o.transform().setPositionAndRotation(at, rotation);
        auto& c = o.addComponent<kits::vehicle::CarController>();
        c.setPlayerCar(true);
        return c;
    }
};

inline bool near(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
    return engine::distance(a, b) <= tolerance;
}

}  // namespace freeroam_test
