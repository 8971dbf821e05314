/*
 * Rearranges the car, the camera and the walker between driving and walking, one null-checked step
 * at a time. enterSteps() does the seating for the widget action, the Enter key and the timed
 * opening in falser(). It makes the walker a child of the car, and that link is the state seated()
 * reads before the Exit key may call exit(). characterpoint() seats the walker by a shorter route
 * that leaves the camera and the car's input alone.
 */
#include "game/freeroam/ExitEnter.h"

#include <cstdint>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/state/money.h"
#include "kits/enginesound/EngineSound.h"

namespace game {

using engine::BoxCollider;
using engine::CharacterController;

namespace {

// How far the walker stands from the car on leaving, along world -X, metres.
constexpr float kStepOut = 3.0f;
// What a repair costs; the balance may go below zero.
constexpr int32_t kRepairPrice = 50;

}  // namespace

void ExitEnter::start() { startSequence(falser()); }

void ExitEnter::update() {
    engine::Runtime* rt = runtime();
    if (!rt) return;
    const engine::Input& in = rt->input();
    // Getting in by key is offered exactly when the door trigger shows the get-in button.
    if (in.pressed(engine::Action::Enter) && scene()->findByName("Sest")) enter();
    // Only the key is guarded by seated(); the widget action calls exit() directly.
    if (in.pressed(engine::Action::Exit) && seated()) exit();
    // Any scale above zero counts as running, and restarting sets it to 1 whatever it was before
    // the pause.
    if (in.pressed(engine::Action::Pause)) rt->timeScale() > 0 ? stopgame() : standgame();
}

// Compares with the vehicle that is active now, so a walker parented to some other car does not
// count as seated.
bool ExitEnter::seated() const {
    engine::Object* car = vehicles().activeVehicle().object();
    return car && Player && Player->isDescendantOf(*car);
}

void ExitEnter::enter() { enterSteps(); }

// Steps already done are not undone when a later one fails: without `cam`, for example, the car
// takes input but the walker is not seated. The result tells falser() whether to go on.
bool ExitEnter::enterSteps() {
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car) return false;
    car.setCanControl(true);
    if (!cam) return false;
    cam->setEnabled(true);
    if (!FullPlayer) return false;
    FullPlayer->hide();
    if (!VehicleComponents) return false;
    VehicleComponents->show();
    if (!Player) return false;
    // Moved to the car before being parented, since setParent below keeps the world position and
    // the walker would otherwise ride at its old distance.
    Player->transform().setPosition(car.position());
    if (!SKIN) return false;
    SKIN->hide();
    auto* walker = Player->getComponent<CharacterController>();
    if (!walker) return false;
    // The two components trade places: the CharacterController is on while walking, the
    // BoxCollider while riding. exit() swaps them back.
    walker->setEnabled(false);
    Player->setParent(car.object(), true);
    auto* box = Player->getComponent<BoxCollider>();
    if (!box) return false;
    box->setEnabled(true);
    return true;
}

// Mirrors enterSteps() but not in the same order; here too a missing object leaves the earlier
// steps in force.
void ExitEnter::exit() {
    if (!Player) return;
    Player->transform().setRotation(engine::Quat::identity());
    if (!cam) return;
    cam->setEnabled(false);
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car) return;
    car.setCanControl(false);
    if (!FullPlayer) return;
    FullPlayer->show();
    // Along the world axis, whatever the car's heading.
    Player->transform().setPosition(car.position() - engine::Vec3{kStepOut, 0, 0});
    if (!VehicleComponents) return;
    VehicleComponents->hide();
    if (!SKIN) return;
    SKIN->show();
    auto* walker = Player->getComponent<CharacterController>();
    if (!walker) return;
    walker->setEnabled(true);
    // Ends the link to the car, after which seated() is false. The position set above survives
    // because the world position is kept.
    Player->setParent(FullPlayer.get(), true);
    auto* box = Player->getComponent<BoxCollider>();
    if (!box) return;
    box->setEnabled(false);
}

// Seats the walker without touching `cam`, FullPlayer, VehicleComponents or the car's input, so
// those stay as they were.
void ExitEnter::characterpoint() {
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car || !Player) return;
    Player->transform().setPosition(car.position());
    auto* box = Player->getComponent<BoxCollider>();
    if (!box) return;
    box->setEnabled(true);
    auto* walker = Player->getComponent<CharacterController>();
    if (!walker) return;
    walker->setEnabled(false);
    Player->setParent(car.object(), true);
    if (!SKIN) return;
    SKIN->hide();
    Player->show();
    // The spawner's chosen model may play already: then it stays the only voice.
    if (!kits::enginesound::switchOnEngineSound(*scene())) return;
    // Reached only when switchOnEngineSound returned true. The walker is already the car's child
    // here and goes along with it.
    car.detachFromParent();
}

void ExitEnter::poisk() { poiskSteps(); }

bool ExitEnter::poiskSteps() {
    engine::Scene* s = scene();
    // Overwrites the reference even when nothing is found, so a failed look-up leaves it empty and
    // later enter() and exit() calls stop at that step.
    VehicleComponents = s ? s->findByTag("VehicleComponents") : nullptr;
    return static_cast<bool>(VehicleComponents);
}

void ExitEnter::repairMONEY() {
    // No check of the balance: a repair may leave a debt.
    money::add(-kRepairPrice);
}

// Waits counted in game time, such as the one in falser(), stand still until standgame().
void ExitEnter::stopgame() {
    if (engine::Runtime* rt = runtime()) rt->setTimeScale(0);
}

void ExitEnter::standgame() {
    if (engine::Runtime* rt = runtime()) rt->setTimeScale(1);
}

// Both helpers are used in their bool form, so a failed step ends the opening and the close button
// stays as it was.
TimedSequence ExitEnter::falser() {
    co_await wait(2.0);
    if (!enterSteps()) co_return;
    // Needs no null check: enterSteps() returns true only after finding FullPlayer.
    FullPlayer->hide();
    // Comes after enterSteps() has shown the VehicleComponents from scene data; from here on the
    // reference is the tagged object.
    if (!poiskSteps()) co_return;
    if (closeBtn) closeBtn->show();
}

void registerExitEnter(engine::Registry& r) {
    r.add<ExitEnter>("ExitEnter")
        .field("cam", &ExitEnter::cam)
        .field("FullPlayer", &ExitEnter::FullPlayer)
        .field("SKIN", &ExitEnter::SKIN)
        .field("Player", &ExitEnter::Player)
        .field("VehicleComponents", &ExitEnter::VehicleComponents)
        .field("closeBtn", &ExitEnter::closeBtn)
        .op("enter", &ExitEnter::enter)
        .op("exit", &ExitEnter::exit)
        .op("characterpoint", &ExitEnter::characterpoint)
        .op("poisk", &ExitEnter::poisk)
        .op("repairMONEY", &ExitEnter::repairMONEY)
        .op("stopgame", &ExitEnter::stopgame)
        .op("standgame", &ExitEnter::standgame);
}

}  // namespace game
