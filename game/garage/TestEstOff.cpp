/*
 * Reads, shows and stores the engine model chosen for the active vehicle. Two timed sequences do
 * the start-up work: the first brings the stored number into the shared index, the second, 0.1 s
 * later, passes it to off. off rebuilds gm from the engines object and showAlone switches the
 * renderers, so gm reflects the last off, while engines is renewed every frame.
 */
#include "game/garage/TestEstOff.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/platform/VehicleKit.h"

namespace game {

void TestEstOff::start() {
    testget();
    vehicles().activeVehicle().loadTuning();
}

void TestEstOff::update() { engines = scene() ? scene()->findByTag("Engines") : nullptr; }

void TestEstOff::testget() {
    startSequence(startsave());
    // Both waits begin together; the longer one is what puts the show after the read.
    startSequence(startsave2());
}

TimedSequence TestEstOff::startsave() {
    co_await wait(0.3);
    if (!vehicles().activeVehicle()) co_return;
    std::string key = vehicles().activeVehicle().name();
    if (prefs().hasKey(key)) {
        index = prefs().getInt(key);
    } else {
        prefs().setInt(key, -1);
        index = -1;
    }
    vehicles().activeVehicle().loadTuning();
}

TimedSequence TestEstOff::startsave2() {
    co_await wait(0.4);
    off(index);
}

bool TestEstOff::showAlone(int n) {
    // Tested before anything is switched, so with -1 every renderer keeps its state.
    if (n < 0 || n >= static_cast<int>(gm.size())) return false;
    for (auto& r : gm)
        if (r) r->setEnabled(false);
    if (gm[n]) gm[n]->setEnabled(true);
    return true;
}

void TestEstOff::off(int model) {
    engine::Object* holder = engines.get();
    if (!holder) return;
    // Emptied first, so models from an earlier car do not shift the numbering.
    gm.clear();
    for (engine::Renderer* r : holder->getComponentsInChildren<engine::Renderer>()) gm.emplace_back(r);
    showAlone(model);
}

void TestEstOff::buy(int buydind) {
    index = buydind;
    engine::Object* holder = engines.get();
    if (!holder) return;
    // Refills gm, so the range check that follows uses the models just found.
    off(buydind);
    // Only a model that is now shown is stored.
    if (buydind < 0 || buydind >= static_cast<int>(gm.size())) return;
    if (!vehicles().activeVehicle()) return;
    prefs().setInt(vehicles().activeVehicle().name(), buydind);
}

void TestEstOff::dalee() {
    // The read comes 0.3 s later, so showAlone below uses the index held now.
    startSequence(startsave());
    // The list is not refreshed: it is the one the last `off` found.
    showAlone(index);
}

void registerTestEstOff(engine::Registry& r) {
    r.add<TestEstOff>("TestEstOff")
        .field("gm", &TestEstOff::gm)
        .field("engines", &TestEstOff::engines)
        .staticField("index", &shared::index)
        .op("testget", &TestEstOff::testget)
        .op("buy", &TestEstOff::buy)
        .op("off", &TestEstOff::off)
        .op("dalee", &TestEstOff::dalee);
}

}  // namespace game
