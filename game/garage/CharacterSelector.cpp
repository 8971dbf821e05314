/*
 * Drives the garage screen from one piece of state, `selectedCharacter`. Stepping goes through
 * showCar, which hides the old car, shows the new one and then refreshes the figures from the
 * vehicle kit, so the car has to be shown before they are read. The StartGame actions store that
 * same index for the next scene and either load at once or hand over to a loading sequence. The
 * registration at the end also checks scene data for a usable car list and start index.
 */
#include "game/garage/CharacterSelector.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/garage/NumberText.h"
#include "game/platform/VehicleKit.h"
#include "game/scenes/LoadingScreen.h"
#include "game/state/Keys.h"
#include "kits/enginesound/EngineSound.h"

namespace game {

void CharacterSelector::showCar(int index) {
    int count = static_cast<int>(characters.size());
    // Leaves before the wrap below, which would otherwise divide by zero.
    if (count == 0) return;
    // Scene data or a caller may have left the index outside the list; then there is no old car to
    // hide.
    if (selectedCharacter >= 0 && selectedCharacter < count)
        if (engine::Object* car = characters[selectedCharacter].get()) car->hide();
    // Wraps both ways; also brings a start index outside the list back into it.
    selectedCharacter = ((index % count) + count) % count;
    // Must come before the refresh, which reads the kit's current player car and would otherwise
    // show the previous car's figures.
    if (engine::Object* car = characters[selectedCharacter].get()) car->show();
    buyengineupdate();
}

void CharacterSelector::NextCharacter() { showCar(selectedCharacter + 1); }

// With 5 cars, stepping back from 0 asks for -1: -1 % 5 is -1, adding 5 gives 4, and 4 % 5 stays
// 4, the last car.
void CharacterSelector::PreviousCharacter() { showCar(selectedCharacter - 1); }

// The widgets are filled in a fixed order: speed gauge, torque gauge, torque text, speed text. The
// first one not set ends the refresh, and those after it keep what they showed.
void CharacterSelector::buyengineupdate() {
    // Read afresh at each step: the shown car is the kit's current player car.
    if (!vehicles().activeVehicle() || !slideKMH) return;
    slideKMH->setValue(vehicles().activeVehicle().maxSpeed());
    if (!slideTorque) return;
    slideTorque->setValue(vehicles().activeVehicle().engineTorque());
    if (!Torque) return;
    Torque->text = generalNumber(vehicles().activeVehicle().engineTorque()) + "-Engine Torque";
    if (!kmh) return;
    kmh->text = generalNumber(vehicles().activeVehicle().maxSpeed()) + "-Km/h";
}

void CharacterSelector::start() { buyengineupdate(); }

// Plays the sound only; the step itself is made by NextCharacter or PreviousCharacter.
void CharacterSelector::next() {
    if (myFx) myFx->playOneShot(Dalee.name);
}

// The value is passed on as it comes, neither scaled nor stored here.
void CharacterSelector::afjuststeer(float value) { vehicles().activeVehicle().setSteerMultiplier(value); }

void CharacterSelector::on() {
    kits::enginesound::EngineSound* sound = scene() ? kits::enginesound::findFirstEngineSound(*scene()) : nullptr;
    // Without an engine sound in the scene the car is not detached either.
    if (!sound) return;
    sound->setEnabled(true);
    // Off its stand: a top-level object where it stands now.
    vehicles().activeVehicle().detachFromParent();
}

// Only the position in `characters` is stored, so it means the same car only to a reader whose
// list has the same order.
void CharacterSelector::storeCar() { prefs().setInt(keys::SelectedCharacter, selectedCharacter); }

void CharacterSelector::StartGame0() {
    // Stored first, because this path has no wait before the load.
    storeCar();
    scenes().loadScene(0);
}

// The loading sequence is started first; its first step only sets up the 1 s wait, so the
// index below is stored before any loading begins.
void CharacterSelector::StartGame() {
    startSequence(WaitScene1());
    storeCar();
}
void CharacterSelector::StartGame2() {
    startSequence(WaitScene2());
    storeCar();
}
void CharacterSelector::StartGame3() {
    startSequence(WaitScene3());
    storeCar();
}
void CharacterSelector::StartGame4() {
    startSequence(WaitScene4());
    storeCar();
}
void CharacterSelector::StartGame5() {
    startSequence(WaitScene5());
    storeCar();
}
void CharacterSelector::StartGame6() {
    startSequence(WaitScene6());
    storeCar();
}

// The sequence receives the address of `asyncOperation`, so this component must outlive it. The
// six modes share that one member and the same bar and text.
TimedSequence CharacterSelector::waitScene(int buildIndex) {
    return runLoadingScreen(this, &asyncOperation, loadbar, bartxt, kLoadingLabel3, buildIndex);
}
TimedSequence CharacterSelector::WaitScene1() { return waitScene(1); }
TimedSequence CharacterSelector::WaitScene2() { return waitScene(2); }
TimedSequence CharacterSelector::WaitScene3() { return waitScene(3); }
TimedSequence CharacterSelector::WaitScene4() { return waitScene(4); }
TimedSequence CharacterSelector::WaitScene5() { return waitScene(5); }
TimedSequence CharacterSelector::WaitScene6() { return waitScene(6); }

void registerCharacterSelector(engine::Registry& r) {
    r.add<CharacterSelector>("CharacterSelector")
        .field("characters", &CharacterSelector::characters)
        .field("selectedCharacter", &CharacterSelector::selectedCharacter)
        .field("slideKMH", &CharacterSelector::slideKMH)
        .field("slideTorque", &CharacterSelector::slideTorque)
        .field("kmh", &CharacterSelector::kmh)
        .field("Torque", &CharacterSelector::Torque)
        .field("myFx", &CharacterSelector::myFx)
        .field("Dalee", &CharacterSelector::Dalee)
        .field("loadbar", &CharacterSelector::loadbar)
        .field("bartxt", &CharacterSelector::bartxt)
        .op("NextCharacter", &CharacterSelector::NextCharacter)
        .op("PreviousCharacter", &CharacterSelector::PreviousCharacter)
        .op("buyengineupdate", &CharacterSelector::buyengineupdate)
        .op("next", &CharacterSelector::next)
        .op("afjuststeer", &CharacterSelector::afjuststeer)
        .op("on", &CharacterSelector::on)
        .op("StartGame0", &CharacterSelector::StartGame0)
        .op("StartGame", &CharacterSelector::StartGame)
        .op("StartGame2", &CharacterSelector::StartGame2)
        .op("StartGame3", &CharacterSelector::StartGame3)
        .op("StartGame4", &CharacterSelector::StartGame4)
        .op("StartGame5", &CharacterSelector::StartGame5)
        .op("StartGame6", &CharacterSelector::StartGame6)
        .validate([](const engine::Json& j, engine::FieldCheck& c) {
            // The selector shows one of its cars: the list is not empty and the start index
            // lies in it.
            auto cars = j.find("characters");
            // A missing or non-array list counts as zero cars and fails just below.
            size_t count = cars != j.end() && cars->is_array() ? cars->size() : 0;
            if (count == 0) return c.fail("characters must list at least one car");
            auto sel = j.find("selectedCharacter");
            // An absent index passes, since the default 0 is valid once the list has an entry. A
            // value that is not an integer is not judged here.
            if (sel == j.end() || !sel->is_number_integer()) return;
            auto v = sel->get<int64_t>();
            // Compared in 64 bits, so a huge value cannot wrap into the range. With 3 cars, 3
            // fails and the message names 0 to 2.
            if (v < 0 || v >= static_cast<int64_t>(count)) {
                // The path is extended so the failure points at the index field, then put back
                // because `c` belongs to the caller.
                std::string saved = c.pointer;
                c.pointer += "/selectedCharacter";
                c.fail("selectedCharacter must be an index into characters (0 to " + std::to_string(count - 1) + ")");
                c.pointer = saved;
            }
        });
}

}  // namespace game
