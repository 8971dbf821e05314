// A running scene for the racing behaviours: a store, opponent cars (the vehicle kit's car
// controller, no chassis needed to be tuned or switched), a player car, text widgets and
// trigger volumes that tagged bodies are moved through.
#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "tests/support/SceneFixture.h"

namespace racing_test {

class RacingScene : public testing_support::SceneFixture {
public:
    RacingScene() { usePrefs(); }

    // A parked car, controls off, as the opponents stand before the start.
    kits::vehicle::CarController& opponent(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object& o = create(name.c_str(), parent);
        o.setTag("AI");
        auto& car = o.addComponent<kits::vehicle::CarController>();
        car.canControl = false;
        return car;
    }

    // Seven opponents "Ai1" to "Ai7" under "Opponents".
    std::array<kits::vehicle::CarController*, 7> opponents() {
        engine::Object& holder = create("Opponents");
        std::array<kits::vehicle::CarController*, 7> cars{};
        for (int i = 0; i < 7; ++i) cars[i] = &opponent("Ai" + std::to_string(i + 1), &holder);
        return cars;
    }

    // The player's car, registered as the current player car, controls off.
    kits::vehicle::CarController& playerCar(engine::Object* parent = nullptr) {
        engine::Object& o = create("PlayerCar", parent);
        o.setTag("Player");
        auto& car = o.addComponent<kits::vehicle::CarController>();
        car.setPlayerCar(true);
        car.canControl = false;
        return car;
    }

    engine::Text& text(const char* name, const char* shown = "") {
        auto& t = create(name).addComponent<engine::Text>();
        t.text = shown;
        return t;
    }

    // A 4 m trigger box at `at` carrying behaviour B.
    template <class B>
    B& volume(const char* name, engine::Vec3 at = {}) {
        engine::Object& v = create(name);
        v.transform().setPosition(at);
        auto& box = v.addComponent<engine::BoxCollider>();
        box.setSize({4, 4, 4});
        box.setIsTrigger(true);
        return v.addComponent<B>();
    }

    // A car-sized kinematic body with `tag`, standing well away from every volume and every
    // other body; moving its transform carries it.
    engine::Object& body(const std::string& tag) {
        engine::Object& o = create(("Body-" + tag).c_str());
        o.setTag(tag);
        o.transform().setPosition({40.0f + 5.0f * bodies_++, 1, 0});
        o.addComponent<engine::Rigidbody>().setIsKinematic(true);
        o.addComponent<engine::BoxCollider>().setSize({1.8f, 1.4f, 4.0f});
        return o;
    }

    // Walks `o` into the volume at `at` and back to where it stood, a few physics steps each
    // way.
    void pass(engine::Object& o, engine::Vec3 at = {0, 1, 0}) {
        engine::Vec3 from = o.transform().position();
        o.transform().setPosition(at);
        frames(3);
        o.transform().setPosition(from);
        frames(3);
    }

private:
    int bodies_ = 0;
};

}  // namespace racing_test
